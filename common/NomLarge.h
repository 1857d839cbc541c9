// Textes à la frontière de Windows : Lumo les tient en UTF-8, les fonctions W de Win32 les
// veulent et les rendent en UTF-16. Rien sous POSIX, où le texte passe tel quel.
#pragma once

#ifdef _WIN32

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Plus long nom qu'accepte Windows, en unités UTF-16 (chemins « \\?\ » compris).
constexpr std::size_t kNomLargeMax = 32767;

// Le nom en UTF-16 ; rien pour un UTF-8 invalide, un octet nul (il couperait le nom) ou un nom
// de plus de kNomLargeMax unités : l'appelant le traite comme un nom incorrect.
std::optional<std::wstring> NomLarge(std::string_view utf8);

// Texte rendu par Windows (UTF-16) en UTF-8 ; vide s'il ne se convertit pas.
std::string EnUtf8(std::wstring_view large);

}  // namespace common

#endif
