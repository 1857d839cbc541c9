// Textes des nombres : entiers, réels en virgule fixe (ou en exposant) et lecture d'entier.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

std::string TexteEntier(int32_t n);
std::string TexteReel(double x, uint16_t decimales);
std::string TexteReelCourt(double x);
double EntierDeTexte(std::string_view texte);

// Entier décimal entier (chiffres seulement, sans signe) ; rien pour tout autre texte.
std::optional<uint64_t> Numero(std::string_view texte);

}  // namespace common
