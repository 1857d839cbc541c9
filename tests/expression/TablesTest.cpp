// Table du vocabulaire : indices dans l'ordre connu, recherche par le nom et par le caractère,
// constantes au bit près, et l'étape de chaque ligne fidèle à sa routine dans le programme.
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <string_view>

#include "Evaluation.h"
#include "Outils.h"

namespace {

using namespace expression;

class TablesTest : public essais::MoteurTest {
 protected:
  void TearDown() override {
    runtime::NomModule = runtime::NomPrincipal;
    MoteurTest::TearDown();
  }
};

// Les indices sont ceux des arbres compilés et des programmes : leur ordre ne change pas.
const char* const FonctionsDansLOrdre[] = {
    "ABS", "ACH", "ACOS", "ASH", "ASIN", "ATAN", "ATH", "CH",  "COS",  "EXP", "FRAC", "INT",
    "LOG", "LN",  "SH",   "SIN", "SQR",  "SQRT", "TG",  "TH",  "CONJ", "RE",  "IM",   "ARG"};

const TRoutine2 RoutinesDansLOrdre[] = {
    runtime::AddReal,   runtime::SubReal, runtime::MultReal, runtime::DivReal,
    runtime::PuissReal, runtime::ModReal, runtime::MaxReal,  runtime::MinReal};

TEST_F(TablesTest, IndicesDansLOrdreConnu) {
  ASSERT_EQ(NombreFonctions, 24);
  for (int i = 1; i <= NombreFonctions; ++i) {
    EXPECT_EQ(NomsFonctions[i], FonctionsDansLOrdre[i - 1]) << i;
    EXPECT_NE(RoutinesFonctions[i], nullptr) << i;
  }
  ASSERT_EQ(NombreConstantes, 2);
  EXPECT_EQ(NomsConstantes[1], "E");
  EXPECT_EQ(NomsConstantes[2], "PI");
  ASSERT_EQ(NombreOperateurs, 8);
  EXPECT_EQ(Operateurs, "+-*/^%><");
  for (int i = 1; i <= NombreOperateurs; ++i)
    EXPECT_EQ(RoutinesOperateurs[i], RoutinesDansLOrdre[i - 1]) << i;
  // L'entrée 0 n'est rien.
  EXPECT_EQ(NomsFonctions[0], "");
  EXPECT_EQ(RoutinesFonctions[0], nullptr);
  EXPECT_EQ(NomsConstantes[0], "");
  EXPECT_EQ(RoutinesOperateurs[0], nullptr);
}

TEST_F(TablesTest, ConstantesAuBitPres) {
  EXPECT_EQ(std::bit_cast<uint64_t>(ValeursConstantes[1]),
            std::bit_cast<uint64_t>(runtime::ValeurE()));
  EXPECT_EQ(std::bit_cast<uint64_t>(ValeursConstantes[2]), UINT64_C(0x400921FB54442D18));
  EXPECT_EQ(ValeursConstantes[2], std::numbers::pi);
}

// Chaque nom retrouve son indice, et seulement lui ; noms uniques, fonctions et constantes
// confondues (l'analyse cherche une constante avant une fonction).
TEST_F(TablesTest, RechercheParLeNom) {
  std::set<std::string_view> noms;
  for (int i = 1; i <= NombreFonctions; ++i) {
    EXPECT_TRUE(noms.insert(NomsFonctions[i]).second) << NomsFonctions[i];
    EXPECT_EQ(IndiceFonction(NomsFonctions[i]), i) << NomsFonctions[i];
    EXPECT_EQ(IndiceConstante(NomsFonctions[i]), 0) << NomsFonctions[i];
  }
  for (int i = 1; i <= NombreConstantes; ++i) {
    EXPECT_TRUE(noms.insert(NomsConstantes[i]).second) << NomsConstantes[i];
    EXPECT_EQ(IndiceConstante(NomsConstantes[i]), i) << NomsConstantes[i];
    EXPECT_EQ(IndiceFonction(NomsConstantes[i]), 0) << NomsConstantes[i];
  }
  // Préfixes, prolongements, minuscules, longueurs au-delà de celle d'une clé.
  for (std::string_view nom : {"", "A", "X", "S", "SQ", "SQRTT", "SINH", "AC", "ACOSH", "sin",
                               "Pi", "P", "EE", "LNN", "ABSABSAB", "SQRTSQRT", "ARGUMENTS"}) {
    EXPECT_EQ(IndiceFonction(nom), 0) << nom;
    EXPECT_EQ(IndiceConstante(nom), 0) << nom;
  }
  // Un nom suivi d'autre chose dans le texte analysé : seule sa longueur compte.
  const std::string texte = "SQRT(X)";
  EXPECT_EQ(IndiceFonction(std::string_view(texte).substr(0, 4)), 18);
  EXPECT_EQ(IndiceFonction(std::string_view(texte).substr(0, 3)), 17);
}

// Tous les caractères : l'indice de sa position dans Operateurs et la routine de cet indice,
// rien pour les autres.
TEST_F(TablesTest, RechercheParLeCaractere) {
  for (int k = 0; k < 256; ++k) {
    const char c = static_cast<char>(k);
    const size_t p = Operateurs.find(c);
    const int attendu = p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
    EXPECT_EQ(IndiceOperateur(c), attendu) << k;
    EXPECT_EQ(RoutineOperateur(c), attendu == 0 ? nullptr : RoutinesOperateurs[attendu]) << k;
  }
}

// L'étape de chaque ligne calcule ce que calcule sa routine : le programme (étape en ligne,
// repliement, chemin rapide) et le parcours de l'arbre rendent les mêmes bits, les mêmes
// erreurs et la même trace, pour toute fonction et tout opérateur de la table.
TEST_F(TablesTest, LEtapeDeChaqueLigneRendCeQueRendSaRoutine) {
  const double valeurs[] = {0,    -0.0, 0.5,  -0.5,  1,    -1,   2,     -2.5,
                            3,    10,   100,  1e-40, 1e20, 1e37, -85.2, 3e18,
                            -1e20, 4e36, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  expression::TVariables depart{};
  depart['Y' - 'A'] = 0.75;
  auto compare = [&](TNoeud* arbre, const std::string& quoi) {
    TDefFonction f;
    f.arbre = arbre;
    f.parametres = "XY";
    f.programme.Compile(arbre, 'X' - 'A');
    ASSERT_TRUE(f.programme.Pret()) << quoi;
    for (double x : valeurs)
      for (bool fatal : {false, true}) {
        const essais::TEtat a = essais::Evalue(f, x, false, fatal, false, depart);
        const essais::TEtat p = essais::Evalue(f, x, true, fatal, false, depart);
        ASSERT_TRUE(essais::MemeEtat(p, a)) << quoi << " en " << x << (fatal ? ", fatal" : "")
                                            << " : " << essais::Decrit(p) << " au lieu de "
                                            << essais::Decrit(a);
      }
  };
  auto variableX = [] { return NouveauNoeud(NoeudVariable, 'X'); };
  auto fonction = [](int i, TNoeud* argument) {
    return NouveauNoeud(NoeudFonction, static_cast<char>(i), argument);
  };
  for (int i = 1; i <= NombreFonctions; ++i) {
    const std::string nom(NomsFonctions[i]);
    compare(fonction(i, variableX()), nom + "(X)");
    // Argument constant : replié quand la routine ne signale rien.
    compare(NouveauNoeud(NoeudBinaire, '+', fonction(i, NouvelleConstante(0.5)), variableX()),
            nom + "(0.5)+X");
  }
  for (char op : Operateurs) {
    const std::string s(1, op);
    compare(NouveauNoeud(NoeudBinaire, op, variableX(), NouveauNoeud(NoeudVariable, 'Y')),
            "X" + s + "Y");
    compare(NouveauNoeud(NoeudBinaire, op, variableX(), NouvelleConstante(3)), "X" + s + "3");
    compare(NouveauNoeud(NoeudBinaire, op, NouvelleConstante(3), variableX()), "3" + s + "X");
    compare(NouveauNoeud(NoeudBinaire, op, NouvelleConstante(0.5), NouvelleConstante(-2)),
            "0.5" + s + "(-2)");
    // Deux sous-arbres calculés : la gauche passe par la pile.
    compare(NouveauNoeud(NoeudBinaire, op, NouveauNoeud(NoeudSigne, '-', variableX()),
                         fonction(IndiceFonction("ABS"), variableX())),
            "(-X)" + s + "ABS(X)");
  }
  EXPECT_EQ(NouveauxNoeuds(), 0);
}

}  // namespace
