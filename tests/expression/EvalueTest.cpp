#include <cmath>
#include <numbers>
#include <string>

#include "Outils.h"

namespace {

using expression::TNoeud;
using expression::TVariables;

class EvalueTest : public essais::MoteurTest {
 protected:
  // Valeur de la formule compilée avec X = 3 (les autres lettres à 0), hors mode fatal ;
  // code le premier code d'erreur noté pendant l'évaluation.
  double Valeur(const std::string& formule, int32_t& code, double x = 3) {
    runtime::FixeModeFatal(false);
    TNoeud* arbre = expression::aa_FONCTOR(formule);
    EXPECT_NE(arbre, nullptr) << formule;
    if (arbre == nullptr) return NAN;
    TVariables variables{};
    variables['X' - 'A'] = x;
    const double v = expression::Evalue(arbre, variables);
    code = runtime::PrendErreur();
    expression::LibereArbre(arbre);
    return v;
  }
};

struct TValeur {
  std::string formule;
  double attendu;
};

const double Pi = 3.141592653589793;

const TValeur Valeurs[] = {
    {"X-2", 1},          {"2-X", -1},           {"X/2", 1.5},         {"2/X", 2.0 / 3},
    {"2^X", 8},          {"X^2", 9},            {"-X", -3},           {"+X", 3},
    {"-X^2", -9},        {"2^3^2", 64},         {"2+3*4", 14},        {"(2+3)*4", 20},
    {"-2*3+10", 4},      {"X^(-2)", 1.0 / 9},   {"7 mod 3", 1},       {"(-7) MOD 3", 2},
    {"-7 MOD 3", -1},    {"(2)>(3)", 3},        {"(2)<(3)", 2},       {"MAX(X,-X)", 3},
    {"MIN(X,-X)", -3},   {"ARG(-1)", Pi},       {"ARG(0)", 0},        {"ARG(5)", 0},
    {"IM(5)", 0},        {"RE(5)", 5},          {"CONJ(5)", 5},       {"INT(-2.5)", -2},
    {"FRAC(-2.5)", -0.5}, {"INT(2.5)", 2},      {"FRAC(2.5)", 0.5},   {"ABS(-X)", 3},
    {"E", std::numbers::e}, {"PI", Pi},         {"SQRT(X+1)", 2},     {"SQR(X)", 9},
    {"LN(E)", 1},        {"LOG(100)", 2},       {"EXP(0)", 1},        {"COS(0)", 1},
    {"SIN(PI/2)", 1},    {"TG(0)", 0},          {"TH(50)", 1},        {"ATAN(1)*4", Pi},
    {"ACOS(-1)", Pi},    {"ASIN(1)", Pi / 2},   {"ACH(1)", 0},        {"ASH(0)", 0},
    {"ATH(0)", 0},       {"CH(0)", 1},          {"SH(0)", 0},         {"Y+Z", 0},
    {"2E5/X", 200000.0 / 3},
};

TEST_F(EvalueTest, Valeurs) {
  for (const TValeur& cas : Valeurs) {
    int32_t code = -1;
    EXPECT_DOUBLE_EQ(Valeur(cas.formule, code), cas.attendu) << cas.formule;
    EXPECT_EQ(code, 0) << cas.formule;
  }
}

TEST_F(EvalueTest, ConstantesExactes) {
  int32_t code;
  EXPECT_EQ(Valeur("E", code), 2.718281828459045);
  EXPECT_EQ(Valeur("PI", code), 3.141592653589793);
}

// MaxReal rend le second opérande à égalité, MinReal le premier : l'ordre compte.
TEST_F(EvalueTest, OperandeGaucheDonneEnPremier) {
  int32_t code;
  EXPECT_TRUE(std::signbit(Valeur("(0)>(-0)", code)));
  EXPECT_FALSE(std::signbit(Valeur("(0)<(-0)", code)));
  EXPECT_TRUE(std::signbit(Valeur("MAX(0,-0)", code)));
}

struct TErreur {
  std::string formule;
  double attendu;  // valeur de substitution qui poursuit le calcul
  int32_t code;    // premier code noté
};

// Evalue appelé du programme principal : une erreur note le code de la routine tracée la
// plus externe qui la contient.
const TErreur ErreursEvaluation[] = {
    {"1/(X-3)", 0, 3},
    {"LN(X-3)", 0, 6},
    {"SQRT(-X)+1", 1, 5},
    {"1E20*1E20", 0, 2},
    {"6E36+X*2E36", 0, 1},
    {"-6E36-X*2E36", 0, 1},
    {"ACOS(X)", 0, 9},
    {"(X-3)^(-1)", 0, 15},  // PuissReal, tracée, enveloppe DivReal
    {"7 MOD (X-3)", 7, 3},
    // Gauche avant droite, argument avant routine.
    {"1/(X-3)+LN(X-3)", 0, 3},
    {"LN(X-3)+1/(X-3)", 0, 6},
    {"LN(1/(X-3))", 0, 3},
    {"EXP(1E20*1E20+100)", 0, 2},
    {"SQRT(-1)^(1/(X-3))", 1, 5},
};

TEST_F(EvalueTest, ErreursDesRoutinesControlees) {
  for (const TErreur& cas : ErreursEvaluation) {
    int32_t code = 0;
    EXPECT_DOUBLE_EQ(Valeur(cas.formule, code), cas.attendu) << cas.formule;
    EXPECT_EQ(code, cas.code) << cas.formule;
  }
}

// Noeuds que l'analyse ne construit jamais : ils valent 0 au lieu d'appeler n'importe quoi.
TEST_F(EvalueTest, NoeudsHorsVocabulaireValentZero) {
  using namespace expression;
  TVariables variables{};
  variables.fill(7);
  const TNoeud* cas[] = {
      NouveauNoeud(9, 'X'),
      NouveauNoeud(NoeudBinaire, '?', NouvelleConstante(1), NouvelleConstante(2)),
      NouveauNoeud(NoeudFonction, 0, NouvelleConstante(1)),
      NouveauNoeud(NoeudFonction, 25, NouvelleConstante(1)),
      NouveauNoeud(NoeudVariable, 'a'),
      NouveauNoeud(NoeudVariable, '\xc9'),
  };
  for (const TNoeud* n : cas) {
    EXPECT_EQ(Evalue(n, variables), 0) << int(n->genre) << " " << int(n->symbole);
    TNoeud* arbre = const_cast<TNoeud*>(n);
    LibereArbre(arbre);
  }
  EXPECT_EQ(NouveauxNoeuds(), 0);
}

}  // namespace
