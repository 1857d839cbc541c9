// Le moteur sert sans rien préparer : des formules analysées, repliées et évaluées pendant
// l'initialisation statique de ce programme, avant main et avant tout essai (chaque essai
// tourne dans un processus neuf sous CTest). Les essais ne font que lire ce qui a été relevé.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "expression/Expression.h"
#include "runtime/Module.h"
#include "runtime/Reels.h"
#include "support/ArretInterdit.h"

namespace {

struct TArbre {
  std::string formule;
  double valeur;
  int32_t erreur;
};

struct TFonction {
  std::string formule;
  double x;
  double valeur;
  int32_t erreur;
  size_t etapes;
};

struct TReleve {
  std::vector<TArbre> arbres;       // parcours de l'arbre (Evalue), X = 3
  std::vector<TFonction> fonctions;  // programme compilé (Evalue1)
  int64_t noeudsRestants = -1;
  int32_t niveau = 0;
};

// Hors mode fatal : une erreur est relevée, jamais un arrêt (qui finirait le processus).
TReleve ReleveAvantMain() {
  support::TArretInterdit arret;
  runtime::FixeModeFatal(false);
  TReleve r;
  for (const char* formule : {"7+2", "7-2", "7*2", "7/2", "7^2", "7 MOD 2", "MAX(7,2)",
                              "MIN(7,2)", "X*2", "SQRT(16)", "COS(0)", "ACOS(-1)", "RE(5)",
                              "ARG(-1)", "PI", "E", "LN(0)"}) {
    expression::TNoeud* arbre = expression::aa_FONCTOR(formule);
    expression::TVariables variables{};
    variables['X' - 'A'] = 3;
    const double valeur = arbre != nullptr ? expression::Evalue(arbre, variables) : -1;
    r.arbres.push_back({formule, valeur, runtime::PrendErreur()});
    expression::LibereArbre(arbre);
  }
  const struct {
    const char* formule;
    double x;
  } fonctions[] = {{"2+3", 0}, {"x*2", 3}, {"pi*x", 1}, {"e", 0}, {"sqrt(4)*ln(e)+x", 1},
                   {"(x-32)*5/9", 212}, {"ln(0)+x", 1}};
  for (const auto& c : fonctions) {
    expression::TDefFonction f;
    expression::Definis_Fonction("x", c.formule, f);
    const int32_t definition = runtime::PrendErreur();
    const double valeur = expression::Evalue1(f, c.x);
    const int32_t evaluation = runtime::PrendErreur();
    r.fonctions.push_back({c.formule, c.x, valeur, definition != 0 ? -definition : evaluation,
                           f.programme.Taille()});
  }
  r.noeudsRestants = expression::NoeudsVivants();
  r.niveau = runtime::NiveauModule;
  runtime::FixeModeFatal(true);
  return r;
}

const TReleve Releve = ReleveAvantMain();

const TArbre* Arbre(const std::string& formule) {
  for (const TArbre& a : Releve.arbres)
    if (a.formule == formule) return &a;
  return nullptr;
}

const TFonction* Fonction(const std::string& formule) {
  for (const TFonction& f : Releve.fonctions)
    if (f.formule == formule) return &f;
  return nullptr;
}

// Chaque opérateur par sa routine : sans elle, le parcours rendrait 0.
TEST(ExpressionSansInitialisation, OperateursFonctionsEtConstantesDuParcours) {
  const struct {
    const char* formule;
    double valeur;
  } attendus[] = {{"7+2", 9},     {"7-2", 5},       {"7*2", 14},         {"7/2", 3.5},
                  {"7^2", 49},    {"7 MOD 2", 1},   {"MAX(7,2)", 7},     {"MIN(7,2)", 2},
                  {"X*2", 6},     {"SQRT(16)", 4},  {"COS(0)", 1},       {"RE(5)", 5},
                  {"ACOS(-1)", std::numbers::pi},   {"ARG(-1)", std::numbers::pi},
                  {"PI", std::numbers::pi},         {"E", runtime::ValeurE()}};
  for (const auto& c : attendus) {
    const TArbre* a = Arbre(c.formule);
    ASSERT_NE(a, nullptr) << c.formule;
    EXPECT_DOUBLE_EQ(a->valeur, c.valeur) << c.formule;
    EXPECT_EQ(a->erreur, 0) << c.formule;
  }
  // Ln signale (code de trace 6) et rend sa valeur de substitution.
  const TArbre* ln = Arbre("LN(0)");
  ASSERT_NE(ln, nullptr);
  EXPECT_EQ(ln->valeur, 0);
  EXPECT_EQ(ln->erreur, 6);
}

// Le repliement appelle les routines de la table : « 2+3 » devient une seule constante.
TEST(ExpressionSansInitialisation, RepliementEtProgrammesCompiles) {
  const struct {
    const char* formule;
    double valeur;
    size_t etapes;  // Fin comprise
  } attendus[] = {{"2+3", 5, 2},
                  {"x*2", 6, 3},
                  {"pi*x", std::numbers::pi, 3},
                  {"e", runtime::ValeurE(), 2},
                  {"sqrt(4)*ln(e)+x", 3, 3},
                  {"(x-32)*5/9", 100, 5}};
  for (const auto& c : attendus) {
    const TFonction* f = Fonction(c.formule);
    ASSERT_NE(f, nullptr) << c.formule;
    EXPECT_DOUBLE_EQ(f->valeur, c.valeur) << c.formule;
    EXPECT_EQ(f->erreur, 0) << c.formule;
    EXPECT_EQ(f->etapes, c.etapes) << c.formule;
  }
  // LN(0) signale : pas replié, il signale à chaque évaluation sous le code d'Evalue1.
  const TFonction* ln = Fonction("ln(0)+x");
  ASSERT_NE(ln, nullptr);
  EXPECT_EQ(ln->valeur, 1);
  EXPECT_EQ(ln->erreur, 52);
  EXPECT_EQ(ln->etapes, 4u);
}

TEST(ExpressionSansInitialisation, RienNeResteApresLeReleve) {
  EXPECT_EQ(Releve.noeudsRestants, 0);
  EXPECT_EQ(Releve.niveau, runtime::NiveauPrincipal);
}

}  // namespace
