// Arithmétique réelle contrôlée : valeurs, valeurs de substitution, codes notés, messages fatals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <span>
#include <string>

#include "runtime/Module.h"
#include "runtime/Reels.h"
#include "Trace.h"
#include "support/ArretInterdit.h"

namespace {

using namespace runtime;
using essais::MotifExact;
using essais::Suite;
using essais::TSortieCapturee;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = 3.141592653589793;
constexpr double Ulp = 2.220446049250313e-16;

class Reels : public essais::TraceNeuve {};

// Égalité stricte : même signe pour les zéros, NaN égal à NaN.
bool Identique(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

struct Cas {
  const char* appel;
  std::function<double()> f;
  double attendu;
  int32_t note;           // code en attente après l'appel, hors mode fatal, depuis le programme principal
  int32_t trace;          // CodeModule après l'appel : dernière routine entrée depuis le
                          // programme principal (-1 : aucune)
  double tolerance = 0;   // 0 : valeur exacte ; sinon écart relatif admis
};

#define CAS(appel, ...) Cas{#appel, [] { return appel; }, __VA_ARGS__}

// Un cas, hors mode fatal, ou en mode fatal (fatal vrai : rien ne doit alors être noté).
void JoueCas(const Cas& c, bool fatal = false) {
  SCOPED_TRACE(c.appel);
  FixeModeFatal(fatal);
  CodeModule = -1;
  double r = c.f();
  if (c.tolerance == 0)
    EXPECT_TRUE(Identique(r, c.attendu)) << r << " au lieu de " << c.attendu;
  else
    EXPECT_NEAR(r, c.attendu, std::fabs(c.attendu) * c.tolerance);
  EXPECT_EQ(PrendErreur(), c.note);
  EXPECT_EQ(CodeModule, c.trace);
  EXPECT_EQ(NiveauModule, NiveauPrincipal);
  EXPECT_EQ(NomModule, "le programme principal");
}

void Joue(std::span<const Cas> table) {
  for (const Cas& c : table) JoueCas(c);
}

TEST_F(Reels, OperationsAQuatreGardes) {
  const Cas table[] = {
      CAS(AddReal(6e36, 5e36), 0, 1, 1),
      CAS(AddReal(-6e36, -5e36), 0, 1, 1),
      CAS(AddReal(6e36, -5e37), -4.4e37, 0, 1),  // seul le côté du signe de x est gardé
      CAS(AddReal(-6e36, 5e37), 4.4e37, 0, 1),
      CAS(AddReal(0, 1e37), 1e37, 0, 1),
      CAS(AddReal(0, std::nextafter(1e37, Inf)), 0, 1, 1),
      CAS(AddReal(0.1, 0.2), 0.30000000000000004, 0, 1),
      CAS(SubReal(-6e36, 5e36), 0, 1, 1),
      CAS(SubReal(5, 3), 2, 0, 1),
      CAS(MultReal(1e20, 1e20), 0, 2, 2),
      CAS(MultReal(0.5, 1e300), 5e299, 0, 2),
      CAS(MultReal(-3, 4), -12, 0, 2),
      CAS(MultReal(3e18, 3e18), 9e36, 0, 2),
      CAS(DivReal(1, 0), 0, 3, 3),
      CAS(DivReal(1e30, 1e-10), 0, 3, 3),
      CAS(DivReal(1e300, 2), 5e299, 0, 3),
      CAS(DivReal(7, -2), -3.5, 0, 3),
      CAS(DivReal(1e-300, 0.5), 2e-300, 0, 3),
  };
  Joue(table);
}

// ModReal : q' = partie entière de q, moins 1 pour un q négatif non entier.
TEST_F(Reels, ModReal) {
  const Cas table[] = {
      CAS(ModReal(7, 3), 1, 0, 1),
      CAS(ModReal(-7, 3), 2, 0, 1),
      CAS(ModReal(7, -3), -2, 0, 1),
      CAS(ModReal(5.5, 2), 1.5, 0, 1),
      CAS(ModReal(6, 3), 0, 0, 1),
      CAS(ModReal(-6, 3), 0, 0, 1),  // q entier négatif : pas le diviseur
      CAS(ModReal(6, -3), 0, 0, 1),
      CAS(ModReal(-7.5, 2.5), 0, 0, 1),
      CAS(ModReal(-7.5, 2), 0.5, 0, 1),
      CAS(ModReal(5, 0), 5, 3, 1),
  };
  Joue(table);
}

const Cas Puissances[] = {
    CAS(PuissReal(2, 10), 1024, 0, 15),
    CAS(PuissReal(2, 16), 65536, 0, 15),  // exposant entier : produits exacts
    CAS(PuissReal(-2, 3), -8, 0, 15),
    CAS(PuissReal(-2, 16), 65536, 0, 15),  // base négative, exposant entier au-delà de 15
    CAS(PuissReal(-2, 17), -131072, 0, 15),
    CAS(PuissReal(2, -20), 1.0 / 1048576, 0, 15),
    CAS(PuissReal(0.5, -20), 1048576, 0, 15),
    CAS(PuissReal(-0.5, -21), -2097152, 0, 15),
    CAS(PuissReal(10, -36), 1e-36, 0, 15, 4 * Ulp),  // 1e36 passe la garde
    CAS(PuissReal(2, -122), 0x1p-122, 0, 15),        // 2^122 ≈ 5,3e36 passe la garde
    // Exposant négatif au-delà de 15 dont la puissance passerait la garde : 0 sans erreur,
    // +0 quel que soit le signe de x, comme par le logarithme.
    CAS(PuissReal(2, -123), 0, 0, 15),  // 2^123 ≈ 1,06e37
    CAS(PuissReal(10, -40), 0, 0, 15),
    CAS(PuissReal(-10, -41), 0, 0, 15),
    CAS(PuissReal(1e10, -16), 0, 0, 15),  // 1e-160 serait représentable, mais sous 1e-37
    CAS(PuissReal(1.5, -1e300), 0, 0, 15),
    CAS(PuissReal(Inf, -20), 0, 15, 15),   // un infini reste refusé par les produits
    CAS(PuissReal(1e-200, -16), 0, 15, 15),  // puissance nulle : division par zéro
    CAS(PuissReal(3, 33), 5559060566555523.0, 0, 15),
    CAS(PuissReal(10, 36), 1e36, 0, 15, 4 * Ulp),
    CAS(PuissReal(10, 40), 0, 15, 15),  // débordement d'un produit : MultReal
    CAS(PuissReal(2, 1e10), 0, 15, 15),
    CAS(PuissReal(0.5, 3e9), 0, 0, 15),  // exposant au-delà de 32 bits
    CAS(PuissReal(-1, 3000000001.0), -1, 0, 15),
    CAS(PuissReal(-1, 1e300), 1, 0, 15),
    CAS(PuissReal(0, 0), 1, 0, 15),
    CAS(PuissReal(0, 2.5), 0, 0, 15),
    CAS(PuissReal(0, 20), 0, 0, 15),
    CAS(PuissReal(0, -2), 0, 15, 15),
    CAS(PuissReal(0, -20), 0, 15, 15),
    CAS(PuissReal(-8, 1.0 / 3), 1, 15, 15),  // exposant non entier : par Ln, qui refuse
    CAS(PuissReal(2, 0.5), 1.4142135623730951, 0, 15, 4 * Ulp),
    CAS(PuissEntiere(3, 15), 14348907, 0, 2),
    CAS(PuissEntiere(2, 0), 1, 0, -1),
    CAS(PuissEntiere(2, -3), 0.125, 0, 3),
    CAS(PuissEntiere(1, INT32_MIN), 1, 0, 3),
    CAS(PuissEntiere(-1, INT32_MIN), 1, 0, 3),
    CAS(PuissEntiere(-1, INT32_MAX), -1, 0, 2),
    CAS(PuissEntiere(2, INT32_MIN), 0, 2, 3),
    CAS(PuissEntiere(0.5, INT32_MIN), 0, 3, 3),
    CAS(MaxReal(1, 2), 2, 0, -1),
    CAS(MaxReal(0, -0.0), -0.0, 0, -1),  // à égalité, le second
    CAS(MinReal(1, 2), 1, 0, -1),
    CAS(MinReal(0, -0.0), 0, 0, -1),  // à égalité, le premier
};

TEST_F(Reels, Puissances) { Joue(Puissances); }

TEST_F(Reels, FonctionsElementaires) {
  const double t = 2 * Ulp;
  const Cas table[] = {
      CAS(Sqr(3e18), 9e36, 0, 4),
      CAS(Sqr(4e18), 0, 4, 4),
      CAS(Sqr(-3), 9, 0, 4),
      CAS(Sqrt(-1), 0, 5, 5),
      CAS(Sqrt(2), 1.4142135623730951, 0, 5),
      CAS(Ln(0), 0, 6, 6),
      CAS(Ln(-1), 0, 6, 6),
      CAS(Ln(2.718281828459045), 1, 0, 6, t),
      CAS(LOG(100), 2, 0, 6),
      CAS(LOG(1000), 3, 0, 6),  // logarithme décimal direct : exact
      CAS(LOG(1e-5), -5, 0, 6),
      CAS(LOG(0), 0, 6, 6),
      CAS(Exp(85.19), 9.943674816688199e+36, 0, 7, t),
      CAS(Exp(85.2), 0, 7, 7),
      CAS(Exp(-86), 0, 0, 7),  // sous ln(1e-37) : 0 sans erreur
      CAS(Exp(0), 1, 0, 7),
      CAS(ACh(0.5), 0, 8, 8),
      CAS(ACh(1), 0, 0, 8),
      CAS(ACh(2), 1.3169578969248168, 0, 8, t),
      CAS(ACos(2), 0, 9, 9),
      CAS(ACos(-2), Pi, 9, 9),
      CAS(ACos(0.5), 1.0471975511965979, 0, 9, t),
      CAS(ACos(0.7), 0.7953988301841436, 0, 9, t),
      CAS(ACos(-0.9), 2.6905658417935308, 0, 9, t),
      CAS(ACos(1), 0, 0, 9),
      CAS(ACos(-1), Pi, 0, 9),
      CAS(ASin(2), Pi / 2, 10, 10),
      CAS(ASin(-2), -Pi / 2, 10, 10),
      CAS(ASin(0.5), 0.5235987755982989, 0, 10, t),
      CAS(ASin(0.9), 1.1197695149986342, 0, 10, t),
      CAS(ASin(1), Pi / 2, 0, 10),
      CAS(ATh(1), 0, 11, 11),
      CAS(ATh(2), 0, 11, 11),
      CAS(ATh(0.5), 0.5493061443340549, 0, 11, t),
      CAS(ATh(1e-20), 1e-20, 0, 11),
      CAS(ATh(-1e-20), -1e-20, 0, 11),
      CAS(Ch(100), 0, 12, 12),
      CAS(Ch(0), 1, 0, 12),
      CAS(Ch(1), 1.5430806348152437, 0, 12, t),
      CAS(Sh(100), 0, 13, 13),
      CAS(Sh(-100), 0, 13, 13),
      CAS(Sh(1e-20), 1e-20, 0, 13),
      CAS(Sh(1e-10), 1e-10, 0, 13),
      CAS(Sh(1), 1.1752011936438014, 0, 13, t),
      CAS(Sh(-1), -1.1752011936438014, 0, 13, t),
      CAS(Tg(0.5), 0.5463024898437905, 0, 14, t),
      CAS(Th(50), 1, 0, 7),
      CAS(Th(-50), -1, 0, 7),
      CAS(Th(1e-20), 1e-20, 0, 7),
      CAS(Th(-1e-20), -1e-20, 0, 7),
      CAS(Th(0.5), 0.46211715726000974, 0, 7, t),
      CAS(ASh(1e-20), 1e-20, 0, -1),
      CAS(ASh(0.5), 0.48121182505960347, 0, -1, t),
      CAS(ASh(2), 1.4436354751788103, 0, -1, t),
      CAS(ASh(-2), -1.4436354751788103, 0, -1, t),
      CAS(ATan(1), Pi / 4, 0, -1),
      CAS(ValeurE(), 2.718281828459045, 0, -1),
  };
  Joue(table);
}

// Opérandes non finis : un NaN passe partout sans erreur et donne NaN ; une garde refuse un
// infini comme un débordement ; sans garde, l'IEEE.
const Cas OperandesNonFinis[] = {
    CAS(AddReal(Inf, 1), 0, 1, 1),
    CAS(AddReal(1, -Inf), 0, 1, 1),
    CAS(AddReal(NaN, 1), NaN, 0, 1),
    CAS(AddReal(-6e36, NaN), NaN, 0, 1),
    CAS(AddReal(NaN, Inf), NaN, 0, 1),
    CAS(SubReal(1, NaN), NaN, 0, 1),
    CAS(MultReal(Inf, 0), 0, 2, 2),
    CAS(MultReal(NaN, 0.5), NaN, 0, 2),
    CAS(MultReal(1e20, NaN), NaN, 0, 2),
    CAS(MultReal(Inf, NaN), NaN, 0, 2),
    CAS(DivReal(1, Inf), 0, 3, 3),
    CAS(DivReal(NaN, 0), NaN, 0, 3),
    CAS(DivReal(NaN, 2), NaN, 0, 3),
    CAS(DivReal(1, NaN), NaN, 0, 3),
    CAS(DivReal(0, NaN), NaN, 0, 3),
    CAS(ModReal(Inf, 3), 0, 3, 1),
    CAS(ModReal(NaN, 3), NaN, 0, 1),
    CAS(ModReal(5, NaN), NaN, 0, 1),
    CAS(ModReal(NaN, 0), NaN, 0, 1),
    CAS(PuissReal(Inf, 2), 0, 15, 15),
    CAS(PuissReal(2, Inf), 1, 15, 15),
    CAS(PuissReal(2, NaN), NaN, 0, 15),
    CAS(PuissReal(1, NaN), NaN, 0, 15),
    CAS(PuissReal(0, NaN), NaN, 0, 15),
    CAS(PuissReal(-8, NaN), NaN, 0, 15),
    CAS(PuissReal(0, Inf), 0, 0, 15),
    CAS(PuissReal(NaN, 0), NaN, 0, 15),
    CAS(PuissReal(NaN, 2), NaN, 0, 15),
    CAS(PuissReal(NaN, -20), NaN, 0, 15),
    CAS(PuissReal(NaN, 0.5), NaN, 0, 15),
    CAS(PuissEntiere(NaN, 3), NaN, 0, 2),
    CAS(PuissEntiere(NaN, 0), NaN, 0, -1),
    CAS(PuissEntiere(NaN, -3), NaN, 0, 3),
    CAS(PuissEntiere(Inf, 20), 0, 2, 2),
    CAS(Sqr(Inf), 0, 4, 4),
    CAS(Sqr(NaN), NaN, 0, 4),
    CAS(Sqrt(Inf), 0, 5, 5),
    CAS(Sqrt(NaN), NaN, 0, 5),
    CAS(Ln(Inf), 0, 6, 6),
    CAS(Ln(NaN), NaN, 0, 6),
    CAS(LOG(NaN), NaN, 0, 6),
    CAS(Exp(Inf), 0, 7, 7),
    CAS(Exp(NaN), NaN, 0, 7),
    CAS(Exp(-Inf), 0, 0, 7),
    CAS(ACh(Inf), 0, 8, 8),
    CAS(ACh(NaN), NaN, 0, 8),
    CAS(ACos(NaN), NaN, 0, 9),
    CAS(ACos(-Inf), Pi, 9, 9),
    CAS(ASin(NaN), NaN, 0, 10),
    CAS(ASin(Inf), Pi / 2, 10, 10),
    CAS(ATh(Inf), 0, 11, 11),
    CAS(ATh(NaN), NaN, 0, 11),
    CAS(Ch(Inf), 0, 12, 12),
    CAS(Ch(NaN), NaN, 0, 12),
    CAS(Sh(-Inf), 0, 13, 13),
    CAS(Sh(NaN), NaN, 0, 13),
    CAS(Tg(Inf), 0, 14, 14),
    CAS(Tg(NaN), NaN, 0, 14),
    CAS(Th(Inf), 1, 0, 7),
    CAS(Th(-Inf), -1, 0, 7),
    CAS(Th(NaN), NaN, 0, 7),  // par Exp, qui le laisse passer
    CAS(ASh(Inf), Inf, 0, -1),
    CAS(ASh(-Inf), -Inf, 0, -1),
    CAS(ASh(NaN), NaN, 0, -1),
    CAS(ATan(Inf), Pi / 2, 0, -1),
    CAS(ATan(NaN), NaN, 0, -1),
    CAS(MaxReal(NaN, 1), NaN, 0, -1),
    CAS(MaxReal(1, NaN), NaN, 0, -1),
    CAS(MinReal(NaN, 1), NaN, 0, -1),
    CAS(MinReal(1, NaN), NaN, 0, -1),
};

TEST_F(Reels, OperandesNonFinis) { Joue(OperandesNonFinis); }

// En mode fatal, comme pendant la scrutation : ce qui ne note rien n'arrête pas non plus.
TEST_F(Reels, SansArretEnModeFatal) {
  support::TArretInterdit arret;
  using TTable = std::span<const Cas>;
  for (TTable table : {TTable(Puissances), TTable(OperandesNonFinis)})
    for (const Cas& c : table)
      if (c.note == 0) JoueCas(c, true);
}

// Hors mode fatal, chaque étape qui échoue donne sa valeur de substitution et le calcul
// continue ; seule la première erreur compte.
TEST_F(Reels, SuiteDErreursNonFatales) {
  FixeModeFatal(false);
  ErreurPendante = 0;
  DebutModule(52, "Evalue1");
  double r = AddReal(DivReal(1, 0), Exp(100));
  FinModule();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(PrendErreur(), 52);
}

// Près de 0 et partout ailleurs, les fonctions hyperboliques gardent tous leurs chiffres.
TEST_F(Reels, PrecisionPresDeZero) {
  struct Fonction {
    const char* nom;
    double (*lumo)(double);
    double (*reference)(double);
    double borne;  // |x| au plus
    double plancher;  // |x| au moins
  };
  const Fonction fonctions[] = {
      {"Sh", Sh, [](double x) { return std::sinh(x); }, 85, 0},
      {"Th", Th, [](double x) { return std::tanh(x); }, 40, 0},
      {"ASh", ASh, [](double x) { return std::asinh(x); }, 1e300, 0},
      {"ATh", ATh, [](double x) { return std::atanh(x); }, 0.999999, 0},
      {"LOG", LOG, [](double x) { return std::log10(x); }, 1e300, 1e-36},  // Ln refuse ≤ 1e-37
  };
  std::mt19937_64 alea(12345);
  std::uniform_real_distribution<double> exposant(-300, 300);
  FixeModeFatal(false);
  for (const Fonction& f : fonctions) {
    SCOPED_TRACE(f.nom);
    int ecarts = 0;
    for (int i = 0; i < 20000 && ecarts < 5; ++i) {
      double x = std::pow(10.0, exposant(alea));
      if (x > f.borne || x < f.plancher) continue;
      if (f.lumo != LOG && i % 2) x = -x;
      double attendu = f.reference(x);
      double r = f.lumo(x);
      if (std::fabs(r - attendu) > 4 * Ulp * std::fabs(attendu)) {
        ++ecarts;
        ADD_FAILURE() << f.nom << "(" << x << ") = " << r << " au lieu de " << attendu;
      }
    }
    EXPECT_EQ(PrendErreur(), 0);
  }
}

// Messages exacts : code du détecteur, routine la plus externe ; statut 0, ligne « . ».
TEST_F(Reels, MessagesFatals) {
  struct Fatal {
    const char* appel;
    std::function<void()> f;
    std::string message;
  };
#define FATAL(appel, message) Fatal{#appel, [] { appel; }, message}
  const Fatal table[] = {
      FATAL(AddReal(6e36, 5e36),
            "Erreur fatale 1: 'Débordement arithmétique réel superieur'détectée dans AddReal"),
      FATAL(AddReal(-6e36, -5e36),
            "Erreur fatale 1: 'Débordement arithmétique réel inferieur'détectée dans AddReal"),
      FATAL(SubReal(-6e36, 5e36),
            "Erreur fatale 1: 'Débordement arithmétique réel inferieur'détectée dans SubReal"),
      FATAL(MultReal(1e20, 1e20),
            "Erreur fatale 2: 'Débordement arithmétique réel 'détectée dans MultReal"),
      FATAL(DivReal(1, 0), "Erreur fatale 3: 'division réelle par zéro'détectée dans DivReal"),
      FATAL(DivReal(1e30, 1e-10),
            "Erreur fatale 3: 'débordement arithmétique réel'détectée dans DivReal"),
      FATAL(ModReal(5, 0), "Erreur fatale 3: 'division réelle par zéro'détectée dans DivReal"),
      FATAL(Sqr(4e18), "Erreur fatale 4: 'débordement arithmétique réel'détectée dans Sqr"),
      FATAL(Sqrt(-1), "Erreur fatale 5: 'Racine carrée d'un nombre négatif'détectée dans Sqrt"),
      FATAL(Ln(0), "Erreur fatale 6: 'Logarithme d'un nombre négatif ou nul'détectée dans Ln"),
      FATAL(LOG(0), "Erreur fatale 6: 'Logarithme d'un nombre négatif ou nul'détectée dans LOG"),
      FATAL(Exp(85.2), "Erreur fatale 7: 'Débordement arithmétique réel'détectée dans Exp"),
      FATAL(ACh(0.5), "Erreur fatale 8: 'Débordement arithmétique réel'détectée dans ACh"),
      FATAL(ACos(2), "Erreur fatale 9: 'Débordement arithmétique réel'détectée dans ACos"),
      FATAL(ASin(-2), "Erreur fatale 9: 'Débordement arithmétique réel'détectée dans ASin"),
      FATAL(ATh(1), "Erreur fatale 3: 'division réelle par zéro'détectée dans ATh"),
      FATAL(Ch(100), "Erreur fatale 7: 'Débordement arithmétique réel'détectée dans Ch"),
      FATAL(Sh(100), "Erreur fatale 7: 'Débordement arithmétique réel'détectée dans Sh"),
      FATAL(Tg(Inf), "Erreur fatale 3: 'débordement arithmétique réel'détectée dans Tg"),
      FATAL(PuissReal(-8, 1.0 / 3),
            "Erreur fatale 6: 'Logarithme d'un nombre négatif ou nul'détectée dans PuissReal"),
      FATAL(PuissReal(10, 40),
            "Erreur fatale 2: 'Débordement arithmétique réel 'détectée dans PuissReal"),
      FATAL(PuissReal(0, -2), "Erreur fatale 3: 'division réelle par zéro'détectée dans PuissReal"),
      FATAL(PuissReal(0, -20),
            "Erreur fatale 3: 'division réelle par zéro'détectée dans PuissReal"),
      FATAL(PuissReal(Inf, -20),
            "Erreur fatale 2: 'Débordement arithmétique réel 'détectée dans PuissReal"),
      // Un infini reste refusé comme un débordement.
      FATAL(MultReal(Inf, 0.5),
            "Erreur fatale 2: 'Débordement arithmétique réel 'détectée dans MultReal"),
      FATAL(ASin(Inf), "Erreur fatale 9: 'Débordement arithmétique réel'détectée dans ASin"),
  };
#undef FATAL
  for (const Fatal& c : table) {
    SCOPED_TRACE(c.appel);
    TSortieCapturee sortie;
    EXPECT_EXIT(
        {
          sortie.Redirige();
          c.f();
          Suite();
        },
        ::testing::ExitedWithCode(0), MotifExact(c.message));
    EXPECT_EQ(sortie.Lit(), ".\r\n");
  }
}

// Une division par zéro pendant une évaluation, une erreur 52 déjà en attente.
TEST_F(Reels, FataleDansUneEvaluation) {
  TSortieCapturee sortie;
  EXPECT_EXIT(
      {
        sortie.Redirige();
        ErreurPendante = 52;
        DebutModule(52, "Evalue1");
        DivReal(1, 0);
        Suite();
      },
      ::testing::ExitedWithCode(0),
      MotifExact("Erreur fatale 3: 'division réelle par zéro'détectée dans Evalue1"));
  EXPECT_EQ(sortie.Lit(), ", une erreur 52 s'étant produite auparavant.\r\n");
}

}  // namespace
