/*
 * One-argument real routines that the function table points to.
 */
#include "expression/Tables.h"

#include <cmath>

namespace expression::routines {

double Abs(double x) { return std::fabs(x); }
double Cos(double x) { return std::cos(x); }
// Truncation is toward zero, so -2.75 gives -0.75; an infinity gives NaN.
double Frac(double x) { return x - std::trunc(x); }
double Int(double x) { return std::trunc(x); }
double Sin(double x) { return std::sin(x); }
double Identite(double x) { return x; }
double Zero(double x) { return std::isnan(x) ? x : 0; }
// NaN fails x < 0, hence its own test; -0.0 gives 0.
double Arg(double x) { return x < 0 ? ReelPi : std::isnan(x) ? x : 0; }

}  // namespace expression::routines
