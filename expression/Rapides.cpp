#include "expression/Rapides.h"

#include <array>
#include <bit>

namespace expression::rapide {

namespace {

// Vrai quand la mantisse de c, débarrassée de ses zéros de poids faible, tient sur 11 bits.
bool MantisseCourte(double c) {
  const auto bits = std::bit_cast<uint64_t>(c);
  uint64_t m = bits & ((uint64_t(1) << 52) - 1);
  if ((bits >> 52 & 0x7ff) != 0) m |= uint64_t(1) << 52;
  return m == 0 || m >> std::countr_zero(m) < 2048;
}

}  // namespace

TConstante PrepareProduit(double c, bool quotient) {
  TConstante k;
  k.valeur = c;
  if (!std::isfinite(c)) return k;
  const double b = std::fabs(c);
  if (quotient) {
    // La garde refuse |x| ≥ |c| × 1e37 pour |c| < 1, et c = 0.
    if (b == 0) return k;
    k.borne = b >= 1 ? DBL_MAX : 0.99e37 * b;
  } else {
    // La garde refuse |x| > 1 et |c| > 1 de produit au-delà de 1e37.
    k.borne = b <= 1 ? DBL_MAX : std::fmax(1, 0.99e37 / b);
  }
  k.exacte = MantisseCourte(c);
  return k;
}

TConstante PrepareSomme(double c) {
  TConstante k;
  k.valeur = c;
  const double b = std::fabs(c);
  if (!(b <= 4e36)) return k;  // toujours par la garde complète
  k.borne = 0;
  if (b == 0) {
    k.bas = 0;
    k.haut = 4e36;
  } else if (b >= 0x1p-1000) {
    // Les deux grandeurs à moins de 2^10 l'une de l'autre ; bas et haut sont exacts.
    k.bas = b * 0x1p-10;
    k.haut = std::fmin(b * 0x1p10, 4e36);
  }
  return k;
}

double BornePuissance(int n) {
  // |x|^(n-1) ≤ 2,9e18 : chaque produit partiel reste sous 3e18, arrondis compris.
  static const auto bornes = [] {
    std::array<double, 16> b{};
    for (int k = 0; k < 16; ++k) b[k] = k <= 1 ? 3e18 : std::pow(2.9e18, 1.0 / (k - 1));
    return b;
  }();
  return bornes[n < 0 ? 0 : n > 15 ? 15 : n];
}

}  // namespace expression::rapide
