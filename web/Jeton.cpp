/*
 * Draws the access token as four 32-bit words written in hexadecimal, and compares a given token
 * with the expected one without stopping at the first difference.
 */
#include "web/Jeton.h"

#include <cstdint>
#include <random>

namespace web {

std::string NouveauJeton() {
  static constexpr char kHexa[] = "0123456789abcdef";
  std::random_device systeme;
  std::string jeton;
  for (int mot = 0; mot < 4; ++mot) {
    const uint32_t bits = systeme();  // 32 bits par tirage
    for (int k = 28; k >= 0; k -= 4) jeton += kHexa[bits >> k & 15];
  }
  return jeton;
}

bool JetonEgal(std::string_view attendu, std::string_view donne) {
  unsigned difference = attendu.size() != donne.size() ? 1u : 0u;
  // Missing characters count as 0; the length test above already marks the mismatch.
  for (std::size_t i = 0; i < attendu.size(); ++i) {
    const unsigned char d = i < donne.size() ? static_cast<unsigned char>(donne[i]) : 0;
    difference |= static_cast<unsigned char>(attendu[i]) ^ d;
  }
  return difference == 0;
}

}  // namespace web
