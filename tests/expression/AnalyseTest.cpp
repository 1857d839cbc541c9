/*
 * Compiles formulas with aa_FONCTOR and compares the outcome with tables: an accepted formula is
 * written back by Ecrit as parenthesised text, a refused one becomes "#" plus its syntax code.
 * Compile does this and also checks the node count before and after the tree is freed. The
 * rewriting of the text by Normalise is tested alone as well. The tests share global state: the
 * fatal mode, the pending error and ErreurSyntaxe.
 */
#include <string>

#include "Outils.h"

namespace {

using essais::Ecrit;
using expression::aa_FONCTOR;
using expression::ErreurSyntaxe;
using expression::TNoeud;

class AnalyseTest : public essais::MoteurTest {
 protected:
  // Compile hors mode fatal ; rend l'arbre écrit, ou « #code » après une erreur, et vérifie
  // qu'il ne reste que les noeuds de l'arbre rendu, puis aucun.
  std::string Compile(const std::string& formule) {
    runtime::FixeModeFatal(false);
    TNoeud* arbre = aa_FONCTOR(formule);
    const int32_t pendante = runtime::PrendErreur();
    // Counted while the tree is still alive: after a failure arbre is null, so a node left behind
    // by an abandoned parse shows up here.
    EXPECT_EQ(NouveauxNoeuds(), essais::CompteNoeuds(arbre)) << formule;
    if (arbre == nullptr) {
      EXPECT_EQ(pendante, 69) << formule;
      return "#" + std::to_string(ErreurSyntaxe);
    }
    EXPECT_EQ(pendante, 0) << formule;
    EXPECT_EQ(ErreurSyntaxe, 0) << formule;
    // The text has to be taken before LibereArbre, which frees the nodes and sets the pointer to
    // null.
    std::string texte = Ecrit(arbre);
    expression::LibereArbre(arbre);
    EXPECT_EQ(arbre, nullptr);
    EXPECT_EQ(NouveauxNoeuds(), 0) << formule;
    return texte;
  }
};

struct TCas {
  std::string formule;
  std::string attendu;  // arbre écrit, ou « #code » de l'erreur de syntaxe
};

// Somme de 40 termes : 79 caractères, la marque de fin tient encore.
std::string Somme79(const std::string& terme) {
  std::string s = terme;
  for (int i = 0; i < 39; ++i) s += "+" + terme;
  return s;
}
// Must stay above Arbres and Erreurs, which copy it: objects at namespace scope in one file are
// initialised in the order of their definitions.
const std::string X79 = Somme79("X");

std::string ArbreSomme79() {
  std::string s = "X";
  for (int i = 0; i < 39; ++i) s = "(" + s + "+X)";
  return s;
}

// In the written tree > stands for MAX and < for MIN. Powers group to the left, so 2^3^2 is
// (2^3)^2, or 64. With parenthesised operands (X)>(Y)>(Z) nests to the right, but (X)>Y>Z to the
// left.
const TCas Arbres[] = {
    {"x", "X"},
    {"sin(x)", "SIN(X)"},
    {"SIN(X)", "SIN(X)"},
    {"S I N (X)", "SIN(X)"},
    {"max(a,b)", "(A>B)"},
    {"MAX(A,B)+MIN(X,Y)", "((A>B)+(X<Y))"},
    {"min(x,max(y,z))", "(X<(Y>Z))"},
    {"MAX(MIN(X,Y),Z)", "((X<Y)>Z)"},
    {"max(x, -x)", "(X>(-X))"},
    {"X MOD 3", "(X%3)"},
    {"XMOD3", "(X%3)"},
    {"-X^2", "(-(X^2))"},
    {"+X", "(+X)"},
    {"(-X)", "(-X)"},
    {"X^(-2)", "(X^(-2))"},
    {"-A*B+C", "((-(A*B))+C)"},
    {"A-B-C", "((A-B)-C)"},
    {"A/B/C", "((A/B)/C)"},
    {"X%Y%Z", "((X%Y)%Z)"},
    {"2^3^2", "((2^3)^2)"},
    {"A+B^C*D-E", "((A+((B^C)*D))-2.718281828459045)"},
    {"((X))", "X"},
    {"(X)>(Y)^2", "((X>Y)^2)"},
    {"(X)>(Y)>(Z)", "(X>(Y>Z))"},
    {"(X)>(Y)<(Z)", "(X>(Y<Z))"},
    {"(X)<(Y)>(Z)", "(X<(Y>Z))"},
    {"(X)>Y>Z", "((X>Y)>Z)"},
    {"(X)>Y<Z", "((X>Y)<Z)"},
    {"E", "2.718281828459045"},
    {"PI", "3.141592653589793"},
    {"e*x", "(2.718281828459045*X)"},
    {"EXP(1)", "EXP(1)"},
    {"2*EXP(1)", "(2*EXP(1))"},
    {"2E5", "2e+05"},
    {"1.E3", "1000"},
    {"5.", "5"},
    {"2E+3", "2000"},
    {"1.5e-3", "0.0015"},
    {"007", "7"},
    {"4E-320", "4e-320"},
    {"X$+1", "X"},
    {"X$)", "X"},
    {X79, ArbreSomme79()},
    // Coupée à 80 caractères, la virgule finale ne compte plus.
    {"X$" + std::string(78, ' ') + ",1", "X"},
};

TEST_F(AnalyseTest, ArbresCompiles) {
  for (const TCas& cas : Arbres) EXPECT_EQ(Compile(cas.formule), cas.attendu) << cas.formule;
}

// A>B gives 5 because > is accepted only after a closing parenthesis, and a comma with no MIN or
// MAX before it gives 6. 1E-400 is too small for a double and gives 7, while 4E-320 in Arbres
// still fits as a subnormal.
const TCas Erreurs[] = {
    {"SIN", "#1"},
    {"SIN[X]", "#1"},
    {"sin(x", "#2"},
    {"(X", "#2"},
    {"MAX(A,B", "#2"},
    {"XY", "#3"},
    {"PIX", "#3"},
    {"SINX", "#3"},
    {"SIN X", "#3"},
    {"FOO(X)", "#3"},
    {"--X", "#4"},
    {"X*-1", "#4"},
    {"X^-2", "#4"},
    {"X+", "#4"},
    {"()", "#4"},
    {".5", "#4"},
    {"$", "#4"},
    {"X+\xe9", "#4"},
    {"\tX", "#4"},
    {"!", "#4"},
    {"A>B", "#5"},
    {"X)", "#5"},
    {"X1", "#5"},
    {"3X", "#5"},
    {"1.5.3", "#5"},
    {"(X)<Y>Z", "#5"},
    {"X\t", "#5"},
    {"\xe9t\xe9", "#4"},
    {"X!", "#5"},
    {"", "#6"},
    {"    ", "#6"},
    {std::string(80, ' '), "#6"},
    {"1,5", "#6"},
    {"SIN(A,B)", "#6"},
    {"MAX(A,B,C)", "#6"},
    {"X$,1", "#6"},
    {"2E", "#7"},
    {"2E+", "#7"},
    {"2EXP(1)", "#7"},
    {"1E400", "#7"},
    {"1E-400", "#7"},
    {"2*(1E400+X)", "#7"},
    // 80 caractères (blancs compris) : pas de marque de fin.
    {" " + X79, "#5"},
    {X79 + "+", "#4"},
    {" " + Somme79("1"), "#7"},
    // Une erreur après des noeuds déjà empilés les libère tous.
    {"SIN(X)+COS(Y)*(PI-2", "#2"},
    {"(A)>(B)+SIN(C)^2E", "#7"},
    {"1+2*3^4-(5/6)%XY", "#3"},
};

TEST_F(AnalyseTest, ErreursDeSyntaxe) {
  for (const TCas& cas : Erreurs) EXPECT_EQ(Compile(cas.formule), cas.attendu) << cas.formule;
}

TEST_F(AnalyseTest, ChaqueCompilationRemetLeCodeAZero) {
  EXPECT_EQ(Compile("SIN"), "#1");
  EXPECT_EQ(ErreurSyntaxe, 1);
  EXPECT_EQ(Compile("X"), "X");
  EXPECT_EQ(ErreurSyntaxe, 0);
}

TEST_F(AnalyseTest, LaTraceRevientAuProgrammePrincipal) {
  Compile("(X");
  EXPECT_EQ(runtime::CodeModule, 69);
  EXPECT_EQ(runtime::NomModule, "le programme principal");
}

TEST_F(AnalyseTest, LaFormuleDuDemandeurResteIntacte) {
  const std::string formule = "max(x, 1)";
  Compile(formule);
  EXPECT_EQ(formule, "max(x, 1)");
}

struct TNormalisation {
  std::string texte;
  std::string attendu;  // « #6 » : échec
};

// MIN or MAX is removed and its comma becomes )<( or )>(, so MIN(A,B) turns into (A)<(B). MINUS
// keeps its letters because no comma is left for it. Blanks go, tabs stay, and $ is added only if
// the result is shorter than 80 characters.
const TNormalisation Normalisations[] = {
    {"max(a,b)", "(A)>(B)$"},
    {"MIN(A,B)", "(A)<(B)$"},
    {"MAX(MIN(X,Y),Z)", "((X)<(Y))>(Z)$"},
    {"min(x,max(y,z))", "(X)<((Y)>(Z))$"},
    {"x mod 3", "X%3$"},
    {"MODMOD", "%%$"},
    {"a\tb \xe9", "A\tB\xe9$"},
    {"MAXIMIN(A,B)", "MAXI(A)<(B)$"},
    {"MAX(A,MINUS)", "(A)>(MINUS)$"},
    {std::string(80, 'x'), std::string(80, 'X')},
    {std::string(79, 'x'), std::string(79, 'X') + "$"},
    {"1,5", "#6"},
    {"MIN,", ")<($"},
    {",MIN", "#6"},
    {"MI N(A,B)", "(A)<(B)$"},
    {"", "#6"},
    {" ", "#6"},
};

TEST_F(AnalyseTest, Normalisation) {
  for (const TNormalisation& cas : Normalisations) {
    std::string texte = cas.texte;
    // Cleared so that a code left by an earlier case can't pass for this one's.
    ErreurSyntaxe = 0;
    if (expression::Normalise(texte)) {
      EXPECT_EQ(texte, cas.attendu) << cas.texte;
    } else {
      EXPECT_EQ("#" + std::to_string(ErreurSyntaxe), cas.attendu) << cas.texte;
    }
  }
}

TEST_F(AnalyseTest, ErreurFataleHorsDefinition) {
  // The program is expected to end with exit code 0 even on a fatal error. Each .+ in the pattern
  // covers an accented letter, whatever bytes encode it.
  EXPECT_EXIT(aa_FONCTOR("sin("), ::testing::ExitedWithCode(0),
              "Erreur fatale 69: 'Erreur de syntaxe'd.+tect.+e dans aa_FONCTOR");
}

}  // namespace
