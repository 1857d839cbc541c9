/*
 * Checks functions stored in a TDefFonction record: Definis_Fonction validates the parameter list,
 * compiles the formula and stores both with the tree, then Evalue1 gives its argument to the first
 * parameter and evaluates. A refused formula is replaced by the first parameter alone, whereas a
 * refused list raises error 51 and leaves the record as it was. Parameter values live in the
 * shared ValeursVariables, so one evaluation can affect the next. The tests also follow the
 * pending error, the fatal mode and the number of live nodes.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Outils.h"
#include "support/ArretInterdit.h"

namespace {

using expression::Definis_Fonction;
using expression::Evalue1;
using expression::TDefFonction;

class DefFonctionTest : public essais::MoteurTest {};

const double Pi = 3.141592653589793;

struct TDefinition {
  std::string liste;
  std::string formule;
  double x;
  double attendu;
  std::string parametres;  // champs rangés dans l'enregistrement
  std::string formuleRangee;
};

// Rows whose formula is refused expect the argument back and the first parameter as stored text:
// "foo" with list "tx" at 4 gives 4 and "T". In the last row (212-32)*5/9 is 900/9, or 100.
const TDefinition Definitions[] = {
    {"x", "2*x+1", 3, 7, "X", "2*x+1"},
    {"x", "2*y", 5, 5, "X", "X"},          // Y n'est pas un paramètre
    {"x", "sin(", 5, 5, "X", "X"},         // ne compile pas
    {"x", "", 5, 5, "X", "X"},             // vide
    {"x", "1E400*x", 5, 5, "X", "X"},      // nombre hors des réels 64 bits
    {"x", "PI", 5, Pi, "X", "PI"},
    {"x", "E*x", 2, 2 * std::numbers::e, "X", "E*x"},
    {"t", "max(t, -t)", -4, 4, "T", "max(t, -t)"},
    {"tx", "t*2", 4, 8, "TX", "t*2"},      // le premier paramètre reçoit la valeur
    {"tx", "foo", 4, 4, "TX", "T"},
    {"x", "(x-32)*5/9", 212, 100, "X", "(x-32)*5/9"},
};

TEST_F(DefFonctionTest, DefinitionsEtValeurs) {
  for (const TDefinition& cas : Definitions) {
    TDefFonction f;
    Definis_Fonction(cas.liste, cas.formule, f);
    EXPECT_EQ(runtime::PrendErreur(), 0) << cas.formule;
    EXPECT_EQ(f.parametres, cas.parametres) << cas.formule;
    EXPECT_EQ(f.formule, cas.formuleRangee) << cas.formule;
    EXPECT_DOUBLE_EQ(Evalue1(f, cas.x), cas.attendu) << cas.formule;
    EXPECT_EQ(runtime::PrendErreur(), 0) << cas.formule;
    // The record is destroyed at the end of each pass, so only the current tree may be counted
    // here, including the single node of a replacement formula.
    EXPECT_EQ(NouveauxNoeuds(), essais::CompteNoeuds(f.arbre)) << cas.formule;
  }
  EXPECT_EQ(NouveauxNoeuds(), 0);
}

TEST_F(DefFonctionTest, UneErreurEnAttenteLeResteApresLaDefinition) {
  for (bool fatal : {true, false}) {
    runtime::FixeModeFatal(fatal);
    runtime::NoteErreur(17);
    TDefFonction f;
    // This formula fails to compile, which in fatal mode would end the program if the failure got
    // out. The definition must contain it, then leave both the mode and the earlier error 17 as
    // they were.
    Definis_Fonction("x", "sin(", f);
    EXPECT_EQ(runtime::LitModeFatal(), fatal);
    EXPECT_EQ(runtime::PrendErreur(), 17);
    Definis_Fonction("x", "x+1", f);
    EXPECT_EQ(runtime::PrendErreur(), 0);
  }
}

struct TListe {
  std::string liste;
  bool correcte;
  std::string majuscules;
};

// The list is put in capitals even when it is refused, and duplicates are judged after that: "xX"
// becomes "XX" and fails. E can't be a parameter because formulas read it as the constant
// 2.718281828459045.
const TListe Listes[] = {
    {"e", false, "E"},        {"xx", false, "XX"},     {"abcde", false, "ABCDE"},
    {"x1", false, "X1"},      {"x y", false, "X Y"},   {"\xe9", false, "\xe9"},
    {"", true, ""},           {"x", true, "X"},        {"XYZT", true, "XYZT"},
    {"tx", true, "TX"},       {"azrt", true, "AZRT"},  {"xX", false, "XX"},
};

TEST_F(DefFonctionTest, ListesDeParametres) {
  for (const TListe& cas : Listes) {
    std::string liste = cas.liste;
    EXPECT_EQ(expression::ListeParametresCorrecte(liste), cas.correcte) << cas.liste;
    EXPECT_EQ(liste, cas.majuscules);
  }
}

TEST_F(DefFonctionTest, ListeIncorrecteSignaleeEtEnregistrementInchange) {
  TDefFonction f;
  Definis_Fonction("x", "2*x", f);
  runtime::FixeModeFatal(false);
  for (const char* liste : {"e", "xx", "abcde", "x1", "x y"}) {
    Definis_Fonction(liste, "x+1", f);
    EXPECT_EQ(runtime::PrendErreur(), 51) << liste;
    EXPECT_EQ(f.parametres, "X");
    EXPECT_EQ(f.formule, "2*x");
    EXPECT_EQ(Evalue1(f, 4), 8);
  }
  // Evalue1 was the last to run, so its code 52 remains rather than the 51 of the refused
  // definition.
  EXPECT_EQ(runtime::CodeModule, 52);
}

TEST_F(DefFonctionTest, ListeIncorrecteFatale) {
  TDefFonction f;
  EXPECT_EXIT(Definis_Fonction("xx", "x", f), ::testing::ExitedWithCode(0),
              "Erreur fatale 51: 'liste de param.+tres formels incorrecte'd.+tect.+e dans "
              "Definis_Fonction");
}

TEST_F(DefFonctionTest, LesParametresSuivantsLisentLesValeursPartagees) {
  TDefFonction somme, y;
  Definis_Fonction("xy", "x+y", somme);
  Definis_Fonction("y", "y", y);
  // This call leaves 10 in the slot for Y. The next one sets only X to 2 and reads that Y, hence
  // 12; once Y has been set to 0, the same call gives 2.
  EXPECT_EQ(Evalue1(y, 10), 10);
  EXPECT_EQ(Evalue1(somme, 2), 12);
  EXPECT_EQ(expression::ValeursVariables['X' - 'A'], 2);
  EXPECT_EQ(Evalue1(y, 0), 0);
  EXPECT_EQ(Evalue1(somme, 2), 2);
}

TEST_F(DefFonctionTest, JamaisDefinieOuListeVide) {
  runtime::FixeModeFatal(false);
  TDefFonction jamais;
  EXPECT_EQ(Evalue1(jamais, 3), 0);
  EXPECT_EQ(runtime::PrendErreur(), 52);

  // Liste vide : une constante se range, mais rien ne peut l'évaluer.
  TDefFonction constante;
  Definis_Fonction("", "PI", constante);
  EXPECT_EQ(runtime::PrendErreur(), 0);
  EXPECT_EQ(constante.formule, "PI");
  EXPECT_EQ(Evalue1(constante, 3), 0);
  EXPECT_EQ(runtime::PrendErreur(), 52);

  // Liste vide et formule refusée : pas de premier paramètre, la fonction est effacée.
  TDefFonction f;
  Definis_Fonction("x", "2*x", f);
  Definis_Fonction("", "x", f);
  EXPECT_EQ(runtime::PrendErreur(), 0);
  EXPECT_EQ(f.arbre, nullptr);
  EXPECT_EQ(f.parametres, "");
  EXPECT_EQ(f.formule, "");
  EXPECT_EQ(Evalue1(f, 3), 0);
  EXPECT_EQ(runtime::PrendErreur(), 52);
  // Only the constant still owns a tree: the one for 2*x had to be freed when f was erased.
  EXPECT_EQ(NouveauxNoeuds(), essais::CompteNoeuds(constante.arbre));
}

TEST_F(DefFonctionTest, JamaisDefinieFatale) {
  TDefFonction f;
  EXPECT_EXIT(Evalue1(f, 1), ::testing::ExitedWithCode(0),
              "Erreur fatale 52: 'liste de param.+tres effectifs incorrecte'd.+tect.+e dans "
              "Evalue1");
}

TEST_F(DefFonctionTest, ErreurDEvaluationNoteeSousLeCodeDEvalue1) {
  TDefFonction f;
  Definis_Fonction("x", "LN(x)+1/x", f);
  runtime::FixeModeFatal(false);
  // At 0 both LN(x) and 1/x fail, yet outside fatal mode the caller sees a result of 0 and error
  // 52, not the code of the operation. At 1 the sum is 0+1.
  EXPECT_EQ(Evalue1(f, 0), 0);
  EXPECT_EQ(runtime::PrendErreur(), 52);
  EXPECT_EQ(runtime::NomModule, "le programme principal");
  EXPECT_EQ(runtime::CodeModule, 52);
  EXPECT_DOUBLE_EQ(Evalue1(f, 1), 1);
  EXPECT_EQ(runtime::PrendErreur(), 0);
}

TEST_F(DefFonctionTest, ErreurDEvaluationFatale) {
  TDefFonction f;
  Definis_Fonction("x", "1/x", f);
  EXPECT_EXIT(Evalue1(f, 0), ::testing::ExitedWithCode(0),
              "Erreur fatale 3: 'division r.+elle par z.+ro'd.+tect.+e dans Evalue1");
}

// Une voie débranchée rend NaN : en mode fatal, comme pendant la scrutation, chaque opérateur
// et chaque fonction le laisse passer sans arrêter le programme, et la formule vaut NaN.
TEST_F(DefFonctionTest, UneMesureNaNTraverseToutesLesFormulesEnModeFatal) {
  // Several rows need explicit handling of NaN: the C library's pow returns 1 for x^0 and 1^x even
  // when x is NaN. MIN and MAX are tried in both orders because a comparison with NaN is false, so
  // the result could depend on the operand's side.
  const char* const formules[] = {
      "x+1",      "1+x",      "x-1",       "1-x",       "-x",        "+x",       "2*x-3",
      "0*x",      "x*1E30",   "x/0",       "0/x",       "1/x",       "x/x",      "x-x",
      "x^2",      "x^0",      "x^(-40)",   "x^0.5",     "2^x",       "0^x",      "1^x",
      "(-8)^x",   "x mod 3",  "5 mod x",   "x mod 0",   "max(x,1)",  "max(1,x)", "min(x,1)",
      "min(1,x)", "abs(x)",   "ach(x)",    "acos(x)",   "ash(x)",    "asin(x)",  "atan(x)",
      "ath(x)",   "ch(x)",    "cos(x)",    "exp(x)",    "frac(x)",   "int(x)",   "log(x)",
      "ln(x)",    "sh(x)",    "sin(x)",    "sqr(x)",    "sqrt(x)",   "tg(x)",    "th(x)",
      "conj(x)",  "re(x)",    "im(x)",     "arg(x)",    "e^x",       "pi*x",     "(x-32)*5/9",
      "sqrt(abs(x))*ln(x+10)",
  };
  support::TArretInterdit arret;
  runtime::FixeModeFatal(true);
  for (const char* formule : formules) {
    SCOPED_TRACE(formule);
    TDefFonction f;
    Definis_Fonction("x", formule, f);
    // The identity would also return NaN, so without this check a refused formula would pass the
    // test below.
    ASSERT_EQ(f.formule, formule);  // compilée telle quelle, pas remplacée par l'identité
    EXPECT_TRUE(std::isnan(Evalue1(f, NAN)));
    EXPECT_EQ(runtime::PrendErreur(), 0);
  }
}

TEST_F(DefFonctionTest, TextesCoupesA80) {
  // The third text has 86 characters and is cut to 80, that is "x+1$" and 76 blanks. It still
  // compiles because its own $ ends the formula, unlike the second, which fills all 80 with no
  // mark.
  struct {
    std::string formule;
    std::string rangee;
    double valeur;  // en x = 2
  } cas[] = {
      {"x+1" + std::string(76, ' '), "x+1" + std::string(76, ' '), 3},  // 79 : compile
      {"x+1" + std::string(77, ' '), "X", 2},  // 80 : pas de marque de fin, identité
      {"x+1$" + std::string(80, ' ') + "+5", "x+1$" + std::string(76, ' '), 3},
  };
  for (const auto& c : cas) {
    TDefFonction f;
    Definis_Fonction("x", c.formule, f);
    EXPECT_EQ(f.formule, c.rangee);
    EXPECT_EQ(Evalue1(f, 2), c.valeur);
  }
}

// Chaque chargement redéfinit les douze transformations : un seul arbre par enregistrement.
TEST_F(DefFonctionTest, UnSeulArbreParEnregistrementApresDesRedefinitions) {
  std::vector<TDefFonction> fonctions(12);
  const char* formules[] = {"x", "2*x+1", "sin(", "", "2*y", "max(x,-x)", "1E400",
                            "sqrt(abs(x))*ln(x+10)", "x,1"};
  // Nine formulas for twelve records: the index shifts by one each round, so every record goes
  // through valid and refused formulas in turn. In the last round, 499, record 0 gets index 499 %
  // 9 = 4, "2*y".
  for (int tour = 0; tour < 500; ++tour)
    for (size_t i = 0; i < fonctions.size(); ++i)
      Definis_Fonction("x", formules[(tour + i) % std::size(formules)], fonctions[i]);
  int64_t attendus = 0;
  for (const TDefFonction& f : fonctions) attendus += essais::CompteNoeuds(f.arbre);
  EXPECT_EQ(NouveauxNoeuds(), attendus);
  EXPECT_EQ(runtime::PrendErreur(), 0);
  // Destroying the records must free their trees, with no explicit call to LibereArbre.
  fonctions.clear();
  EXPECT_EQ(NouveauxNoeuds(), 0);
}

TEST_F(DefFonctionTest, DeplacementTransfereLArbre) {
  TDefFonction f;
  Definis_Fonction("x", "x*x", f);
  TDefFonction g = std::move(f);
  EXPECT_EQ(f.arbre, nullptr);
  EXPECT_EQ(Evalue1(g, 3), 9);
  TDefFonction h;
  Definis_Fonction("x", "x+1", h);
  h = std::move(g);
  EXPECT_EQ(Evalue1(h, 3), 9);
  // The three nodes are those of x*x. The move assignment must free the x+1 tree that h already
  // owned, otherwise six would remain.
  EXPECT_EQ(NouveauxNoeuds(), 3);
  runtime::FixeModeFatal(false);
  // A record whose tree has been moved away behaves like one never defined: 0 and error 52.
  EXPECT_EQ(Evalue1(f, 3), 0);
  EXPECT_EQ(runtime::PrendErreur(), 52);
}

struct TLettres {
  std::string formule;
  std::string lettres;
};

// Letters come in reading order, with repeats kept and no sorting: X+Y*X gives XYX and MAX(B,A)
// gives BA. The constants PI and E add none.
const TLettres Lettres[] = {
    {"X+Y*X", "XYX"}, {"SIN(-A)^B", "AB"}, {"PI*E", ""}, {"MAX(B,A)", "BA"}, {"Z", "Z"},
};

TEST_F(DefFonctionTest, LettresDesVariables) {
  EXPECT_EQ(expression::LettresVariables(nullptr), "");
  for (const TLettres& cas : Lettres) {
    expression::TNoeud* arbre = expression::aa_FONCTOR(cas.formule);
    EXPECT_EQ(expression::LettresVariables(arbre), cas.lettres) << cas.formule;
    expression::LibereArbre(arbre);
  }
}

}  // namespace
