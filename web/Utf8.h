// Textes venus du pilote, rendus sûrs pour une page, un JSON ou un tableau déclarés en UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace web {

// Le texte, chaque séquence UTF-8 invalide (octet isolé, séquence tronquée ou trop longue,
// demi-code de substitution, au-delà de U+10FFFF) remplacée par U+FFFD. Sous Linux le texte
// d'un pilote est gardé octet pour octet : il peut être en Latin-1.
std::string Utf8Valide(std::string_view texte);

}  // namespace web
