/*
 * Turns a channel description and its readings into CSV text. EnteteCsv and LigneCsv walk the
 * description in the same order, so the caller must give both the same one for values to stay
 * under their titles. Titles go through CelluleCsv, analogue values through NombreCsv, and no
 * state is kept between calls.
 */
#include "tableaux/TableauCsv.h"

#include <algorithm>
#include <charconv>

#include "common/HeureIso.h"
#include "common/Textes.h"
#include "common/Utf8.h"
#include "tableaux/Voies.h"

namespace tableaux {

using common::HeureIso;
using common::TGenre;

namespace {

constexpr std::string_view kFinLigne = "\r\n";

// Valeur d'une voie scrutée, telle que la ligne l'écrit.
std::string Valeur(const releve::TVoieDecrite& voie, const releve::TReleve& r) {
  const int i = voie.indice;
  switch (voie.genre) {
    case TGenre::EA: return NombreCsv(TexteAffiche(r.ea[i]));
    case TGenre::SA: return NombreCsv(TexteCourt(r.sa[i]));
    case TGenre::EB: return common::TexteEntier(r.eb[i]);
    case TGenre::SB: return common::TexteEntier(r.sb[i]);
  }
  return {};
}

}  // namespace

std::string CelluleCsv(std::string_view texte) {
  std::string cellule = common::SansCommande(common::Utf8Valide(texte));
  // A comma needs no quotes, since cells are separated by semicolons.
  if (cellule.find_first_of(";\"") == std::string::npos) return cellule;
  std::string entre = "\"";
  // The text a"b becomes "a""b", so a reader does not take the inner quote for the end of the
  // cell.
  for (const char c : cellule) {
    if (c == '"') entre += '"';
    entre += c;
  }
  return entre + '"';
}

std::string NombreCsv(std::string texte) {
  std::replace(texte.begin(), texte.end(), '.', ',');
  return texte;
}

std::string EnteteCsv(const releve::TDescriptionVoies& description) {
  std::string entete = "\xEF\xBB\xBF" "Heure;Secondes";
  for (const releve::TVoieDecrite& voie : description.voies)
    entete += ';' + CelluleCsv(NomColonne(voie));
  return entete += kFinLigne;
}

std::string LigneCsv(const releve::TDescriptionVoies& description, const historique::TEntree& entree) {
  const releve::TReleve& r = entree.releve;
  std::string ligne = HeureIso(r.instant) + ';' + NombreCsv(TexteAffiche(r.secondes));
  for (const releve::TVoieDecrite& voie : description.voies) {
    // Written before the test, so that a channel not scanned still holds its column.
    ligne += ';';
    if (r.Scrutee(voie.genre, voie.indice)) ligne += Valeur(voie, r);
  }
  return ligne += kFinLigne;
}

}  // namespace tableaux
