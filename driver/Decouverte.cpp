// Découverte des voies.
#include "driver/Decouverte.h"

#include <string_view>
#include <utility>

namespace driver {

using common::TGenre;

namespace {

// A missing name point yields nullopt, while a present one that names nothing at index 0 yields an
// empty list; MontreVoies leaves the page alone for the first and disables its channels for the
// second.
TVoiesDecouvertes Decouvre(TGenre genre, const TPilote& pilote) {
  const TPointNom& nom = PointNom(pilote, genre);
  if (nom == nullptr) return std::nullopt;
  const int places = common::NbPlaces(genre);
  std::vector<TVoieDecouverte> voies;
  for (int32_t i = 0; i < kLimiteParcours; ++i) {
    if (CopieTexte(nom(i)).empty()) break;
    // Continuing rather than stopping keeps asking the driver up to its first unnamed index: with
    // SA names at 0 to 5, indices 0 to 6 are queried but only 0 to 3 are returned.
    if (i >= places) continue;  // nommée mais sans place : ignorée
    TVoieDecouverte voie{i, CopieTexte(nom(i)), std::nullopt};
    if (genre == TGenre::SA && pilote.stdrsad != nullptr) voie.relue = pilote.stdrsad(i);
    voies.push_back(std::move(voie));
  }
  return voies;
}

}  // namespace

TVoiesDecouvertes DecouvreEA(const TPilote& pilote) { return Decouvre(TGenre::EA, pilote); }
TVoiesDecouvertes DecouvreSA(const TPilote& pilote) { return Decouvre(TGenre::SA, pilote); }
TVoiesDecouvertes DecouvreEB(const TPilote& pilote) { return Decouvre(TGenre::EB, pilote); }
TVoiesDecouvertes DecouvreSB(const TPilote& pilote) { return Decouvre(TGenre::SB, pilote); }

std::string NomBase(const std::string& chemin) {
  const std::string_view separateurs = "\\:/";
  const size_t debutNom = chemin.find_last_of(separateurs);
  const size_t point = chemin.rfind('.');
  // A dot before the last separator belongs to a folder: in "C:\v1.2\pilote" the dot is at 5 and
  // the separator at 7, so the path stays whole.
  if (point == std::string::npos || (debutNom != std::string::npos && point < debutNom))
    return chemin;
  return chemin.substr(0, point);
}

}  // namespace driver
