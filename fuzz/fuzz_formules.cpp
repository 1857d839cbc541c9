// Cible libFuzzer : un texte quelconque devient la formule de fonctions de l'utilisateur,
// évaluées hors mode fatal. Toute entrée doit laisser la trace au programme principal, aucun
// noeud hors des arbres rangés, et Evalue doit rendre la même valeur et noter la même
// première erreur qu'un parcours d'arbre écrit au plus simple. Un NaN traversant toutes les
// routines, la formule en x = NaN ne signale rien que la même formule ne signale en x = 0
// (seules les parties sans x le peuvent), et vaut NaN ou exactement sa valeur en x = 0.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "expression/Expression.h"
#include "runtime/Module.h"

namespace {

using namespace expression;

int64_t Noeuds(const TNoeud* n) {
  if (n == nullptr) return 0;
  int64_t enfants = 0;
  if (n->genre == NoeudBinaire) enfants = Noeuds(n->gauche) + Noeuds(n->droite);
  if (n->genre == NoeudFonction || n->genre == NoeudSigne) enfants = Noeuds(n->gauche);
  return 1 + enfants;
}

void Exige(bool condition) {
  if (!condition) std::abort();
}

bool MemesBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Parcours de référence : gauche, droite, puis la routine trouvée par sa position.
double Reference(const TNoeud* n, const TVariables& v) {
  switch (n->genre) {
    case NoeudBinaire: {
      const double g = Reference(n->gauche, v);
      const double d = Reference(n->droite, v);
      return RoutinesOperateurs[IndiceOperateur(n->symbole)](g, d);
    }
    case NoeudFonction:
      return RoutinesFonctions[static_cast<unsigned char>(n->symbole)](Reference(n->gauche, v));
    case NoeudVariable:
      return v[n->symbole - 'A'];
    case NoeudConstante:
      return n->valeur;
    default:
      return n->symbole == '+' ? Reference(n->gauche, v) : -Reference(n->gauche, v);
  }
}

const double Valeurs[] = {0,    1,     -1,    3,     -2.5, 0.7, 1e-30, 1e20,
                          -1e36, 85.2, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const bool pret = [] {
    InitialiseExpression();
    runtime::FixeModeFatal(false);
    return true;
  }();
  (void)pret;
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
  ValeursVariables = {};
  {
    TDefFonction f, g;
    Definis_Fonction("x", texte, f);
    Definis_Fonction("tx", texte, g);
    Exige(runtime::PrendErreur() == 0);
    Exige(f.arbre != nullptr && f.parametres == "X" && g.parametres == "TX");
    Exige(NoeudsVivants() == Noeuds(f.arbre) + Noeuds(g.arbre));
    for (double x : Valeurs) {
      const double y = Evalue1(f, x);
      const int32_t code = runtime::PrendErreur();
      Exige(code == 0 || code == 52);
      // Appelées du programme principal, les routines notent leur propre code : la première
      // routine en faute doit être la même.
      const double e = Evalue(f.arbre, ValeursVariables);
      const int32_t codeEvalue = runtime::PrendErreur();
      Exige(MemesBits(e, y) && (code == 0) == (codeEvalue == 0));
      Exige(MemesBits(Reference(f.arbre, ValeursVariables), e));
      Exige(runtime::PrendErreur() == codeEvalue);
      Evalue1(g, y);
      runtime::PrendErreur();
      Exige(runtime::NiveauModule == runtime::NiveauPrincipal);
    }
    const double enZero = Evalue1(f, 0);
    const int32_t codeZero = runtime::PrendErreur();
    const double enNaN = Evalue1(f, std::numeric_limits<double>::quiet_NaN());
    const int32_t codeNaN = runtime::PrendErreur();
    Exige(codeNaN == 0 || codeZero != 0);
    Exige(std::isnan(enNaN) || MemesBits(enNaN, enZero));
    Definis_Fonction("x", texte, f);  // redéfinition : l'ancien arbre est rendu
    Exige(NoeudsVivants() == Noeuds(f.arbre) + Noeuds(g.arbre));
  }
  Exige(NoeudsVivants() == 0);
  Exige(runtime::NiveauModule == runtime::NiveauPrincipal && runtime::PrendErreur() == 0);
  return 0;
}
