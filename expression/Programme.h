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

// Entrée différée de la routine appelante (Evalue1) dans la trace : faite juste avant la
// première routine complète, là où le parcours de l'arbre l'aurait déjà faite ; sans elle,
// la sortie applique ce que l'entrée et la sortie auraient laissé.
class TTraceDifferee {
 public:
  TTraceDifferee(int32_t code, const char* nom) : code_(code), nom_(nom) {}
  TTraceDifferee(const TTraceDifferee&) = delete;
  TTraceDifferee& operator=(const TTraceDifferee&) = delete;

  void Entre() {
    if (!entree_) [[unlikely]] {
      runtime::DebutModule(code_, nom_);
      entree_ = true;
    }
  }
  // À appeler une fois, le niveau de la trace n'étant pas à sa borne haute.
  void Sors() {
    if (entree_) {
      runtime::FinModule();
    } else if (runtime::NiveauModule <= runtime::NiveauPrincipal) {
      runtime::NomModule = runtime::NomPrincipal;
      runtime::CodeModule = code_;
    }
  }

 private:
  int32_t code_;
  const char* nom_;
  bool entree_ = false;
};

struct TEtape {
  uint8_t code;
  uint8_t indice;  // lettre 0 à 25, fonction 1 à 24, exposant 1 à 15
  rapide::TConstante constante;
};

class TProgramme {
 public:
  // Compile l'arbre (non vide) ; les constantes repliées sont calculées hors mode fatal, sans
  // toucher à l'erreur en attente ni au mode. Un arbre que l'analyse ne construit pas laisse
  // un programme vide : Execute n'est alors pas appelé.
  void Compile(const TNoeud* arbre);
  void Vide() {
    etapes_.clear();
    entree_ = nullptr;
  }
  bool Pret() const { return entree_ != nullptr; }

  // Valeur de l'arbre compilé ; la trace de la routine appelante est entrée avant la première
  // routine complète, et le niveau de la trace est loin de ses bornes. Les programmes les
  // plus courants ont leur entrée : une variable seule, ou une variable suivie d'au plus trois
  // opérations par des constantes (2*x+1, (x-32)*5/9) ; les autres passent par la boucle.
  double Execute(const TVariables& variables, TTraceDifferee& trace) const {
    return entree_(etapes_.data(), variables, trace);
  }

  using TEntree = double (*)(const TEtape*, const TVariables&, TTraceDifferee&);

  // Nombre d'étapes, pour les essais.
  size_t Taille() const { return etapes_.size(); }

 private:
  std::vector<TEtape> etapes_;
  TEntree entree_ = nullptr;
};

}  // namespace expression
