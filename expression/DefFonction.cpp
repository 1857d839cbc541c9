/*
 * Builds a function of one to four single-letter parameters from text and evaluates it at a point.
 * Definition checks the parameter list, parses the formula into a tree, verifies that its
 * variables are all parameters, then compiles the tree into a program. Evaluation runs that
 * program when it is ready and otherwise walks the tree. Both routes read variables from one
 * shared table, where only the first parameter is written; the others keep whatever the caller
 * stored there.
 */
#include "expression/DefFonction.h"

#include <climits>
#include <utility>

#include "expression/Analyse.h"
#include "runtime/Module.h"

namespace expression {

TVariables ValeursVariables{};

// Leaves the source with a null tree, so that two objects never own the same nodes.
TDefFonction::TDefFonction(TDefFonction&& autre) noexcept
    : arbre(std::exchange(autre.arbre, nullptr)),
      programme(std::exchange(autre.programme, {})),
      parametres(std::exchange(autre.parametres, {})),
      formule(std::exchange(autre.formule, {})) {}

TDefFonction& TDefFonction::operator=(TDefFonction&& autre) noexcept {
  if (this != &autre) {
    // The old tree must be released before its pointer is overwritten; the self-assignment test
    // keeps this from freeing the tree about to be moved.
    LibereArbre(arbre);
    arbre = std::exchange(autre.arbre, nullptr);
    programme = std::exchange(autre.programme, {});
    parametres = std::exchange(autre.parametres, {});
    formule = std::exchange(autre.formule, {});
  }
  return *this;
}

// Uppercases the list in place even when it is then refused. An empty list is accepted.
bool ListeParametresCorrecte(std::string& liste) {
  for (char& c : liste)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (liste.size() > 4) return false;
  // E is the only capital missing, so "XE" is refused, as is a list containing a blank.
  constexpr std::string_view Permises = "AZRTYUIOPQSDFGHJKLMWXCVBN";
  for (size_t i = 0; i < liste.size(); ++i) {
    if (Permises.find(liste[i]) == std::string_view::npos) return false;
    // Searches only after position i; "xX" has become "XX" by now and fails as a duplicate.
    if (liste.find(liste[i], i + 1) != std::string::npos) return false;
  }
  return true;
}

namespace {

// Left operand first, repeats kept: X+Y*X gives "XYX".
void AjouteLettres(const TNoeud* n, std::string& lettres) {
  if (n == nullptr) return;
  switch (n->genre) {
    case NoeudBinaire:
      AjouteLettres(n->gauche, lettres);
      AjouteLettres(n->droite, lettres);
      break;
    case NoeudFonction:
    case NoeudSigne:
      AjouteLettres(n->gauche, lettres);
      break;
    case NoeudVariable:
      lettres += n->symbole;
      break;
    default:
      break;
  }
}

// Vrai si chaque variable de l'arbre est l'une des lettres de la liste.
bool VariablesParmi(const TNoeud* n, std::string_view liste) {
  if (n == nullptr) return true;
  switch (n->genre) {
    case NoeudBinaire:
      return VariablesParmi(n->gauche, liste) && VariablesParmi(n->droite, liste);
    case NoeudFonction:
    case NoeudSigne:
      return VariablesParmi(n->gauche, liste);
    case NoeudVariable:
      return liste.find(n->symbole) != std::string_view::npos;
    default:
      return true;
  }
}

}  // namespace

std::string LettresVariables(const TNoeud* arbre) {
  std::string lettres;
  AjouteLettres(arbre, lettres);
  return runtime::Coupe80(lettres);
}

// A refused list leaves f untouched. A refused formula replaces f with the identity on the first
// parameter, or clears it when the list is empty.
void Definis_Fonction(std::string_view liste, std::string_view formule, TDefFonction& f) {
  std::string copieListe = runtime::Coupe80(liste);
  std::string copieFormule = runtime::Coupe80(formule);
  runtime::DebutModule(51, "Definis_Fonction");
  if (!ListeParametresCorrecte(copieListe)) {
    runtime::SignaleErreur(51, "liste de paramètres formels incorrecte");
    runtime::FinModule();
    return;
  }
  // Compilation non fatale : son erreur est consommée, celle qui attendait déjà revient.
  const bool fatal = runtime::LitModeFatal();
  runtime::FixeModeFatal(false);
  const int32_t pendante = runtime::PrendErreur();
  TNoeud* arbre = aa_FONCTOR(copieFormule);
  const bool compile = runtime::PrendErreur() == 0;
  runtime::NoteErreur(pendante);
  runtime::FixeModeFatal(fatal);

  // The compile test must come first, because a failed parse gives a null tree, which
  // VariablesParmi accepts.
  const bool parametresSeuls = compile && VariablesParmi(arbre, copieListe);

  if (parametresSeuls) {
    LibereArbre(f.arbre);
    f.arbre = arbre;
    // Sans paramètre, pas de programme : l'évaluation signale la liste vide.
    f.programme.Compile(arbre, copieListe.empty() ? -1 : copieListe[0] - 'A');
    // Moved only now, since the program needed the first letter above.
    f.parametres = std::move(copieListe);
    f.formule = std::move(copieFormule);
  } else {
    LibereArbre(arbre);
    if (copieListe.empty()) {
      // Pas de premier paramètre pour l'identité : la fonction n'est plus définie.
      LibereArbre(f.arbre);
      f.programme.Vide();
      f.parametres.clear();
      f.formule.clear();
    } else {
      // With "XY" the formula becomes "X", whose one variable is in the list, so the nested call
      // takes the success branch as long as that letter parses as a variable.
      Definis_Fonction(copieListe, copieListe.substr(0, 1), f);
    }
  }
  runtime::FinModule();
}

double Evalue1(TDefFonction& f, double x) {
  // Le programme compilé n'entre dans la trace qu'avant sa première routine complète ; loin
  // des bornes du compteur, que la trace des routines ne peut alors atteindre.
  const int32_t niveau = runtime::NiveauModule;
  if (f.programme.Pret() && niveau >= runtime::NiveauPrincipal && niveau < INT32_MAX - 64) {
    // The value stays in the table after the call: for parameter X, slot 23 is overwritten.
    ValeursVariables[f.programme.Parametre()] = x;
    const TTraceDifferee trace(niveau);
    const double resultat = f.programme.Execute(x, ValeursVariables, trace);
    trace.Sors();
    return resultat;
  }
  return Evalue1Arbre(f, x);
}

double Evalue1Arbre(TDefFonction& f, double x) {
  runtime::DebutModule(52, "Evalue1");
  double resultat = 0;
  if (f.parametres.empty() || f.arbre == nullptr) {
    runtime::SignaleErreur(52, "liste de paramètres effectifs incorrecte");
  } else {
    // Safe to index because the list was checked to be capitals, giving 0 to 25.
    ValeursVariables[f.parametres[0] - 'A'] = x;
    resultat = Evalue(f.arbre, ValeursVariables);
  }
  runtime::FinModule();
  return resultat;
}

}  // namespace expression
