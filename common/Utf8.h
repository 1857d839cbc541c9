// UTF-8 strict, une seule règle pour tout Lumo : l'entrée des textes du pilote, la vérification
// d'un pilote (lumo-pilote) et les vues web. Une suite est valide quand elle est la forme la plus
// courte d'un point de code de U+0000 à U+10FFFF hors demi-codes de substitution (U+D800 à
// U+DFFF) ; sont invalides l'octet isolé, la suite tronquée, la forme trop longue, le demi-code,
// tout ce qui passe U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// U+FFFD, le caractère de remplacement, en UTF-8.
inline constexpr std::string_view kRemplacement = "\xEF\xBF\xBD";

// Vrai quand tout le texte est de l'UTF-8 strict (l'octet nul en est).
bool EstUtf8(std::string_view texte);

// Le texte, chaque suite invalide remplacée par U+FFFD : la plus longue partie qui commence
// comme une suite valide compte pour une (« \xE2\x82 » tronqué donne un seul U+FFFD), tout autre
// octet fautif pour un. C'est la règle recommandée par Unicode, celle des navigateurs.
std::string Utf8Valide(std::string_view texte);

// Longueur du texte sans la suite incomplète qui le finirait : un texte coupé par une borne
// l'est ensuite au début du caractère qu'elle séparait. Une fin invalide pour d'autres raisons
// est gardée (Utf8Valide la remplace).
std::size_t SansSuiteCoupee(std::string_view texte);

// Caractère de commande : C0 (octets 0 à 0x1F) et DEL (0x7F). La seule définition de Lumo :
// noms de poste, consignes, textes des messages, cellules et champs des tableaux, JSON.
constexpr bool EstCommande(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}
// Vrai quand le texte contient un caractère de commande.
constexpr bool ContientCommande(std::string_view texte) {
  for (const char c : texte)
    if (EstCommande(c)) return true;
  return false;
}
// Chaque caractère de commande remplacé par une espace.
std::string SansCommande(std::string texte);

}  // namespace common
