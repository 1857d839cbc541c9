/*
 * Builds the column titles and number texts shared by the tables, with a decimal point that CSV
 * callers replace afterwards.
 */
#include "tableaux/Voies.h"

#include <charconv>

#include "common/Textes.h"

namespace tableaux {

std::string NomColonne(const releve::TVoieDecrite& voie) {
  std::string nom = NomGenre(voie.genre) + common::TexteEntier(voie.indice);
  if (!voie.nom.empty()) nom += ' ' + voie.nom;
  return nom;
}

std::string TexteAffiche(double y) {
  const std::string texte = common::TexteReel(y, 3);
  // For text made of spaces alone, min turns npos into the size, and substr returns an empty
  // string instead of throwing.
  return texte.substr(std::min(texte.find_first_not_of(' '), texte.size()));
}

std::string TexteCourt(double x) {
  char tampon[32];
  const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, x);
  return erreur == std::errc() ? std::string(tampon, fin) : std::string();
}

}  // namespace tableaux
