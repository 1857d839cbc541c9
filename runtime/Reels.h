// Arithmétique réelle contrôlée : gardes à 1e37 et domaines des fonctions, calculées en
// précision étendue ; une erreur passe par SignaleErreur et donne une valeur de substitution.
//
// AddReal, SubReal, MultReal et DivReal sont en ligne : un test en double, qui ne passe que
// lorsque la garde en précision étendue passe forcément (opérandes finis, loin des bornes),
// évite la garde complète ; sinon elle décide, hors ligne, exactement comme toujours. Le
// résultat reste le calcul en précision étendue arrondi une fois en double.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/Module.h"

static_assert(std::numeric_limits<long double>::digits >= 64,
              "Lumo demande un long double à précision étendue (64 bits de mantisse au moins)");

namespace runtime {

// Gardes complètes, hors ligne, appelées dans la trace de la routine : signalement et valeur
// de substitution en cas d'échec, sinon le résultat. Un NaN, refusé par le test rapide, passe
// ici sans signalement et donne NaN.
double SommeGardee(double x, double y);
double ProduitGardee(double x, double y);
double QuotientGardee(double x, double y);

// |x|, |y| ≤ 4e36 : |x + y| ≤ 8e36, la garde à 1e37 passe.
inline double AddReal(double x, double y) {
  DebutModule(1, "AddReal");
  const double r = std::fabs(x) <= 4e36 && std::fabs(y) <= 4e36
                       ? static_cast<double>(static_cast<long double>(x) + y)
                       : SommeGardee(x, y);
  FinModule();
  return r;
}

inline double SubReal(double x, double y) {
  DebutModule(1, "SubReal");
  const double r = AddReal(x, -y);
  FinModule();
  return r;
}

// |x|, |y| ≤ 3e18 : |y| reste sous 1e37 × (1/|x|) ≥ 3,3e18, la garde passe.
inline double MultReal(double x, double y) {
  DebutModule(2, "MultReal");
  const double r = std::fabs(x) <= 3e18 && std::fabs(y) <= 3e18
                       ? static_cast<double>(static_cast<long double>(x) * y)
                       : ProduitGardee(x, y);
  FinModule();
  return r;
}

// 1 ≤ |y| fini et x fini : aucune garde à vérifier.
inline double DivReal(double x, double y) {
  DebutModule(3, "DivReal");
  const double b = std::fabs(y);
  const double r = b >= 1 && b <= DBL_MAX && std::fabs(x) <= DBL_MAX
                       ? static_cast<double>(static_cast<long double>(x) / y)
                       : QuotientGardee(x, y);
  FinModule();
  return r;
}

double ModReal(double x, double y);
double PuissReal(double x, double y);
double PuissEntiere(double x, int32_t n);
double MaxReal(double x, double y);
double MinReal(double x, double y);

double Sqr(double x);
double Sqrt(double x);
double Ln(double x);
double LOG(double x);
double Exp(double x);
double ACh(double x);
double ACos(double x);
double ASin(double x);
double ATh(double x);
double Ch(double x);
double Sh(double x);
double Tg(double x);
double ASh(double x);
double ATan(double x);
double Th(double x);
double ValeurE();

}  // namespace runtime
