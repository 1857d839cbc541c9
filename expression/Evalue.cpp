#include "expression/Evalue.h"

#include "expression/Tables.h"
#include "runtime/Reels.h"

namespace expression {

namespace {

// Une feuille se lit sans appel récursif : la plupart des opérandes en sont.
inline double Valeur(const TNoeud* n, const TVariables& variables) {
  if (n->genre == NoeudVariable) {
    const unsigned i = static_cast<unsigned>(n->symbole - 'A');
    return i < variables.size() ? variables[i] : 0;
  }
  if (n->genre == NoeudConstante) return n->valeur;
  return Evalue(n, variables);
}

}  // namespace

// Les noeuds que l'analyse ne construit pas (genre, opérateur ou indice inconnus) valent 0.
double Evalue(const TNoeud* n, const TVariables& variables) {
  switch (n->genre) {
    case NoeudBinaire: {
      const double g = Valeur(n->gauche, variables);
      const double d = Valeur(n->droite, variables);
      const TRoutine2 routine = RoutineOperateur(n->symbole);
      // Quand la table désigne une opération en ligne, son appel direct évite l'appel indirect.
      if (routine == runtime::AddReal) return runtime::AddReal(g, d);
      if (routine == runtime::SubReal) return runtime::SubReal(g, d);
      if (routine == runtime::MultReal) return runtime::MultReal(g, d);
      if (routine == runtime::DivReal) return runtime::DivReal(g, d);
      return routine != nullptr ? routine(g, d) : 0;
    }
    case NoeudFonction: {
      const double a = Valeur(n->gauche, variables);
      const unsigned i = static_cast<unsigned char>(n->symbole);
      return i - 1 < NombreFonctions ? RoutinesFonctions[i](a) : 0;
    }
    case NoeudSigne: {
      const double a = Valeur(n->gauche, variables);
      return n->symbole == '+' ? a : -a;
    }
    case NoeudVariable:
    case NoeudConstante:
      return Valeur(n, variables);
    default:
      return 0;
  }
}

}  // namespace expression
