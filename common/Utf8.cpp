#include "common/Utf8.h"

namespace common {

namespace {

struct TSuite {
  std::size_t octets;  // valide : sa longueur ; invalide : la partie à remplacer (1 au moins)
  bool valide;
  bool coupee;  // invalide seulement parce que le texte finit avant elle
};

// La suite qui commence à i.
TSuite Suite(std::string_view t, std::size_t i) {
  const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char c = octet(i);
  if (c < 0x80) return {1, true, false};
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
    return {1, false, false};  // suite isolée, C0, C1 (toujours trop longs), F5 à FF
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= t.size()) return {k, false, true};
    const unsigned char o = octet(i + k);
    if (o < (k == 1 ? min : 0x80) || o > (k == 1 ? max : 0xBF)) return {k, false, false};
  }
  return {n, true, false};
}

}  // namespace

bool EstUtf8(std::string_view texte) {
  for (std::size_t i = 0; i < texte.size();) {
    const TSuite s = Suite(texte, i);
    if (!s.valide) return false;
    i += s.octets;
  }
  return true;
}

std::string Utf8Valide(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size();) {
    const TSuite s = Suite(texte, i);
    if (s.valide)
      sortie.append(texte, i, s.octets);
    else
      sortie += kRemplacement;
    i += s.octets;
  }
  return sortie;
}

std::size_t SansSuiteCoupee(std::string_view texte) {
  for (std::size_t i = 0; i < texte.size();) {
    const TSuite s = Suite(texte, i);
    if (s.coupee) return i;
    i += s.octets;
  }
  return texte.size();
}

std::string SansCommande(std::string texte) {
  for (char& c : texte)
    if (EstCommande(c)) c = ' ';
  return texte;
}

}  // namespace common
