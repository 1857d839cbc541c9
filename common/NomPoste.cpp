#include "common/NomPoste.h"

#include "common/Utf8.h"

namespace common {

namespace {

// Ce qu'aucun niveau de sujet ne peut porter : jokers et caractères de commande.
std::optional<std::string> RefusNiveau(std::string_view texte, std::string_view quoi) {
  if (!common::EstUtf8(texte)) return std::string(quoi) + " n'est pas un texte UTF-8 valide";
  for (const char c : texte) {
    if (c == '+' || c == '#') return std::string(quoi) + " ne peut contenir « " + c + " »";
    if (common::EstCommande(c)) return std::string(quoi) + " ne peut contenir de caractère de commande";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RefusPoste(std::string_view nom) {
  if (nom.empty()) return "nom de poste vide";
  if (nom.size() > kPosteMax) return "nom de poste de plus de " + std::to_string(kPosteMax) + " octets";
  if (nom.find('/') != std::string_view::npos) return "le nom de poste ne peut contenir « / »";
  return RefusNiveau(nom, "le nom de poste");
}

std::optional<std::string> RefusPrefixe(std::string_view prefixe) {
  if (prefixe.empty()) return "préfixe vide";
  if (prefixe.size() > kPrefixeMax) return "préfixe de plus de " + std::to_string(kPrefixeMax) + " octets";
  if (prefixe.front() == '$') return "le préfixe ne peut commencer par « $ »";
  for (std::size_t debut = 0;;) {
    const std::size_t barre = prefixe.find('/', debut);
    if (prefixe.substr(debut, barre - debut).empty()) return "le préfixe a un niveau vide";
    if (barre == std::string_view::npos) break;
    debut = barre + 1;
  }
  return RefusNiveau(prefixe, "le préfixe");
}

}  // namespace common
