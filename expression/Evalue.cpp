#include "expression/Evalue.h"

#include "expression/Tables.h"

namespace expression {

double Evalue(const TNoeud* n, const TVariables& variables) {
  switch (n->genre) {
    case NoeudBinaire: {
      const double g = Evalue(n->gauche, variables);
      const double d = Evalue(n->droite, variables);
      const int i = IndiceOperateur(n->symbole);
      return i != 0 ? RoutinesOperateurs[i](g, d) : 0;
    }
    case NoeudFonction: {
      const double a = Evalue(n->gauche, variables);
      const int i = static_cast<unsigned char>(n->symbole);
      return i >= 1 && i <= NombreFonctions ? RoutinesFonctions[i](a) : 0;
    }
    case NoeudVariable: {
      const int i = n->symbole - 'A';
      return i >= 0 && i < 26 ? variables[i] : 0;
    }
    case NoeudConstante:
      return n->valeur;
    case NoeudSigne: {
      const double a = Evalue(n->gauche, variables);
      return n->symbole == '+' ? a : -a;
    }
    default:
      return 0;
  }
}

}  // namespace expression
