// Programme compilé contre parcours de l'arbre (Evalue1Arbre), sur des cas difficiles : mêmes
// bits, même erreur notée, même trace, mêmes variables, même message fatal au même niveau.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Evaluation.h"
#include "Outils.h"
#include "support/ArretInterdit.h"

namespace {

using expression::Definis_Fonction;
using expression::Evalue1;
using expression::Evalue1Arbre;
using expression::TDefFonction;

constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

bool MemesBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class ProgrammeTest : public essais::MoteurTest {
 protected:
  void TearDown() override {
    runtime::NomModule = runtime::NomPrincipal;
    MoteurTest::TearDown();
  }

  static void Compare(TDefFonction& f, double x, const std::string& quoi) {
    expression::TVariables depart;
    for (int i = 0; i < 26; ++i) depart[i] = i * 0.5 - 3;
    for (bool imbrique : {false, true})
      for (bool fatal : {false, true}) {
        const essais::TEtat a = essais::Evalue(f, x, false, fatal, imbrique, depart);
        const essais::TEtat p = essais::Evalue(f, x, true, fatal, imbrique, depart);
        ASSERT_TRUE(essais::MemeEtat(p, a))
            << quoi << (fatal ? ", fatal" : "") << (imbrique ? ", imbriqué" : "") << " : "
            << essais::Decrit(p) << " au lieu de " << essais::Decrit(a);
      }
  }
};

// Formules qui passent par chaque genre d'étape, chaque garde et chaque domaine, les
// repliements de constantes (avec et sans erreur) et la pile.
const char* const Formules[] = {
    "x", "-x", "+x", "-(-x)", "2*x+1", "(x-32)*5/9", "x*2+1", "1+2*x", "x/4-3", "3-x",
    "x/0", "1/x", "x/0.5", "0.5/x", "x/1e-30", "x*1e36", "1e36*x", "x*3e18", "x*0",
    "x+4e36", "x-4e36", "4e36-x", "x+1e-300", "x+0", "-0*x", "x*(-0)", "x+1e37", "x*x",
    "x^2", "x^3", "x^15", "x^16", "x^(-1)", "x^(-20)", "x^0", "0^x", "x^0.5", "2^x", "(-8)^x", "(0-8)^x", "x^x",
    "sqrt(x)", "sqrt(-x)", "ln(x)", "log(x)", "exp(x)", "exp(-x)", "sqr(x)", "abs(x)",
    "sin(x)", "cos(x)", "tg(x)", "atan(x)", "acos(x)", "asin(x)", "ach(x)", "ash(x)",
    "ath(x)", "ch(x)", "sh(x)", "th(x)", "int(x)", "frac(x)", "re(x)", "conj(x)", "im(x)",
    "arg(x)", "x mod 3", "3 mod x", "x mod 0", "max(x,-x)", "min(x,-x)", "max(x,1)",
    "min(2,x)", "ln(0)+x", "1/0*x", "x+ln(-1)", "exp(100)*x", "sqrt(2)*x", "2*3+x",
    "pi*x", "e^x", "-(x)^2", "sin(x)^2+cos(x)^2", "sqrt(abs(x))*ln(x+10)", "(x+1)*(x-1)",
    "x*(x*(x*(x+1)+1)+1)", "((x+1)*(x+2))/((x+3)*(x-4))", "(x-1)/(x-1)",
    "max(x*x,min(x,-x))", "sqrt(x)*sqrt(x)-x", "exp(ln(x))", "1e37*x*x",
};

const double Valeurs[] = {0,        -0.0,     5e-324,  -5e-324, DBL_MIN, 1e-37,  2e-37,
                          0.5,      0.7,      1,       -1,      2,       3,      -2.5,
                          4,        10,       32,      85.1,    85.2,    -85.2,  3e18,
                          3.1e18,   1.7e9,    4e36,    -4e36,   5e36,    1e37,   1e300,
                          DBL_MAX,  -DBL_MAX, Inf,     -Inf,    NaN,     1.0 / 3, -7.25};

TEST_F(ProgrammeTest, MemeResultatEtMemeTraceQueLeParcoursDeLArbre) {
  for (const char* formule : Formules) {
    TDefFonction f;
    Definis_Fonction("x", formule, f);
    ASSERT_EQ(f.formule, formule) << "refusée";
    ASSERT_TRUE(f.programme.Pret()) << formule;
    for (double x : Valeurs) Compare(f, x, std::string(formule) + " en " + std::to_string(x));
  }
}

// Chaînes du paramètre par des constantes : autour de chaque puissance de 2 et de chaque
// constante, là où passent les bornes des chemins en double et des intervalles directs.
TEST_F(ProgrammeTest, ChainesAuxBordsDeLeursChemins) {
  const char* const chaines[] = {"2*x+1", "(x-32)*5/9", "x/4-3", "x*0.5+1e-3", "x*1.8+32",
                                 "(x+1e30)*1e6", "x/1e-30+1", "x*2047/2049", "-1+x*3e18"};
  std::vector<double> v;
  for (int k = -1074; k <= 1023; k += 3)
    for (double c : {0.0, 32.0, -1.0, 3.0, -1e30})
      for (double m : {1.0, 1.0 + 0x1p-52, 1.0 - 0x1p-53, 1.5}) {
        const double x = std::ldexp(m, k);
        v.push_back(c + x);
        v.push_back(c - x);
      }
  for (const char* formule : chaines) {
    TDefFonction f;
    Definis_Fonction("x", formule, f);
    ASSERT_EQ(f.formule, formule) << "refusée";
    for (double x : v) {
      runtime::FixeModeFatal(false);
      const double p = Evalue1(f, x);
      const int32_t ep = runtime::PrendErreur();
      const double a = Evalue1Arbre(f, x);
      const int32_t ea = runtime::PrendErreur();
      ASSERT_TRUE(MemesBits(p, a) && ep == ea) << formule << " en " << x << " : " << p << " au lieu de " << a;
    }
  }
}

// Les autres paramètres lisent les valeurs partagées ; une fonction en évalue une autre avant.
TEST_F(ProgrammeTest, PlusieursParametresEtFonctionsSuccessives) {
  TDefFonction f, g;
  Definis_Fonction("txy", "t*x+y/(x-t)", f);
  Definis_Fonction("xt", "ln(t)+x", g);
  for (double x : Valeurs) {
    Compare(f, x, "f en " + std::to_string(x));
    Compare(g, x, "g en " + std::to_string(x));
  }
}

TEST_F(ProgrammeTest, LesSousArbresConstantsSontCalculesUneFois) {
  const struct {
    const char* formule;
    size_t etapes;  // Fin comprise
  } cas[] = {
      {"2*3+x", 3},          // 6 + x
      {"x*(2+3)", 3},        // x * 5
      {"sqrt(4)*ln(e)+x", 3},
      {"-(2)*x", 4},         // -(x * 2)
      {"x", 2},
      {"ln(0)+x", 4},        // ln(0) signale : calculé à chaque évaluation
      {"(1/0)+x", 4},
  };
  for (const auto& c : cas) {
    TDefFonction f;
    Definis_Fonction("x", c.formule, f);
    EXPECT_EQ(f.programme.Taille(), c.etapes) << c.formule;
  }
}

// Une constante qui signale le fait à chaque évaluation, sous le code d'Evalue1, sans que
// la compilation ne l'ait signalée ni n'ait touché à la trace, même en mode fatal.
TEST_F(ProgrammeTest, UneConstanteQuiSignaleLeFaitAChaqueEvaluation) {
  {
    support::TArretInterdit arret;
    runtime::FixeModeFatal(true);
    expression::TProgrammeFormule p;
    expression::TNoeud* arbre = expression::aa_FONCTOR("ln(0)*x+sqrt(-1)");
    ASSERT_NE(arbre, nullptr);
    runtime::CodeModule = 3;
    p.Compile(arbre, 'X' - 'A');
    EXPECT_TRUE(p.Pret());
    EXPECT_TRUE(runtime::LitModeFatal());
    EXPECT_EQ(runtime::PrendErreur(), 0);
    EXPECT_EQ(runtime::CodeModule, 3);
    EXPECT_EQ(runtime::NomModule, "le programme principal");
    expression::LibereArbre(arbre);
  }
  runtime::FixeModeFatal(false);
  TDefFonction f;
  Definis_Fonction("x", "ln(0)*x+sqrt(-1)", f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Evalue1(f, 2), 0);
    EXPECT_EQ(runtime::PrendErreur(), 52);
  }
}

// Près de la borne haute du compteur, l'évaluation passe par l'arbre, dont la trace compte.
TEST_F(ProgrammeTest, PresDeLaBorneDuCompteurLArbreDecide) {
  TDefFonction f;
  Definis_Fonction("x", "sqrt(x)+1", f);
  runtime::FixeModeFatal(false);
  for (int32_t niveau : {INT32_MAX - 66, INT32_MAX - 65, INT32_MAX - 64, INT32_MAX - 3}) {
    runtime::NiveauModule = niveau;
    EXPECT_EQ(Evalue1(f, 4), 3) << niveau;
    EXPECT_EQ(runtime::NiveauModule, niveau);
    EXPECT_EQ(runtime::PrendErreur(), 0);
  }
  runtime::NiveauModule = runtime::NiveauPrincipal;
}

}  // namespace
