#include "web/Utf8.h"

namespace web {

namespace {

constexpr std::string_view kRemplacement = "\xEF\xBF\xBD";  // U+FFFD

// Longueur de la séquence valide qui commence à `i`, 0 si elle ne l'est pas.
std::size_t Sequence(std::string_view t, std::size_t i) {
  const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char c = octet(i);
  if (c < 0x80) return 1;
  std::size_t n;
  unsigned char min = 0x80, max = 0xBF;  // bornes du deuxième octet
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) min = 0xA0;  // pas de forme trop longue
    if (c == 0xED) max = 0x9F;  // pas de demi-code de substitution
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) min = 0x90;
    if (c == 0xF4) max = 0x8F;  // pas au-delà de U+10FFFF
  } else {
    return 0;
  }
  if (i + n > t.size()) return 0;
  if (octet(i + 1) < min || octet(i + 1) > max) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (octet(i + k) < 0x80 || octet(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string Utf8Valide(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size();) {
    const std::size_t n = Sequence(texte, i);
    if (n == 0) {
      sortie += kRemplacement;
      ++i;
    } else {
      sortie.append(texte, i, n);
      i += n;
    }
  }
  return sortie;
}

}  // namespace web
