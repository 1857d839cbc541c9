// Arithmétique réelle contrôlée : gardes à 1e37 et domaines des fonctions, calculées en
// précision étendue ; une erreur passe par SignaleErreur et donne une valeur de substitution.
#pragma once

#include <cstdint>

namespace runtime {

double AddReal(double x, double y);
double SubReal(double x, double y);
double MultReal(double x, double y);
double DivReal(double x, double y);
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
