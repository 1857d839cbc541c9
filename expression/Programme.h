// Programme d'une fonction : l'arbre compilé en une suite plate d'étapes sur un accumulateur,
// exécutée sans récursion. Il appelle les mêmes routines, dans le même ordre, que le parcours
// de l'arbre (Evalue), et rend les mêmes bits, les mêmes erreurs au même moment et la même
// trace ; seuls changent :
// - les sous-arbres constants, calculés une fois à la compilation quand ce calcul ne signale
//   rien (sinon ils restent à calculer à chaque évaluation) ;
// - les chemins rapides des étapes (Rapides.h), qui n'entrent dans la trace qu'au moment où
//   la routine complète est appelée.
#pragma once

#include <cstdint>
#include <vector>

#include "expression/Evalue.h"
#include "expression/Noeud.h"
#include "expression/Rapides.h"
#include "runtime/Module.h"

namespace expression {

// Entrée différée d'Evalue1 dans la trace : faite juste avant la première routine complète,
// là où le parcours de l'arbre l'aurait déjà faite. Elle est faite tant que le compteur est
// au-dessus du niveau de départ (les routines le rendent comme elles l'ont trouvé) ; sans
// elle, la sortie applique ce que l'entrée et la sortie auraient laissé.
class TTraceDifferee {
 public:
  explicit TTraceDifferee(int32_t niveau) : niveau_(niveau) {}

  void Entre() const {
    if (runtime::NiveauModule == niveau_) [[unlikely]]
      runtime::DebutModule(Code, "Evalue1");
  }
  // Le niveau de départ n'étant pas à la borne haute du compteur.
  void Sors() const {
    if (runtime::NiveauModule != niveau_) {
      runtime::FinModule();
    } else if (niveau_ <= runtime::NiveauPrincipal) {
      runtime::NomModule = runtime::NomPrincipal;
      runtime::CodeModule = Code;
    }
  }

 private:
  static constexpr int32_t Code = 52;
  int32_t niveau_;
};

struct TEtape {
  uint8_t code = 0;    // Fin
  uint8_t indice = 0;  // lettre 0 à 25, fonction 1 à 24, exposant 1 à 15
  rapide::TConstante constante;
};

class TProgrammeFormule {
 public:
  // Compile l'arbre (non vide) ; les constantes repliées sont calculées hors mode fatal, sans
  // toucher à l'erreur en attente ni au mode. Un arbre que l'analyse ne construit pas laisse
  // un programme vide : Execute n'est alors pas appelé.
  // parametre : indice (0 à 25) de la lettre du premier paramètre, qui reçoit x.
  void Compile(const TNoeud* arbre, int parametre);
  void Vide() {
    etapes_.clear();
    entree_ = nullptr;
  }
  bool Pret() const { return entree_ != nullptr; }

  // Valeur de l'arbre compilé ; la trace de la routine appelante est entrée avant la première
  // routine complète, et le niveau de la trace est loin de ses bornes. Les programmes les
  // plus courants ont leur entrée : une variable seule, ou le premier paramètre suivi d'au plus
  // trois opérations par des constantes (2*x+1, (x-32)*5/9) ; les autres passent par la boucle.
  // x est la valeur du premier paramètre, déjà rangée dans les variables.
  double Execute(double x, const TVariables& variables, TTraceDifferee trace) const {
    return entree_(etapes_.data(), x, variables, trace);
  }
  int Parametre() const { return parametre_; }

  using TEntree = double (*)(const TEtape*, double, const TVariables&, TTraceDifferee);

  // Nombre d'étapes, pour les essais.
  size_t Taille() const { return etapes_.size(); }

 private:
  std::vector<TEtape> etapes_;
  TEntree entree_ = nullptr;
  uint8_t parametre_ = 0;
};

}  // namespace expression
