// Codes des étapes du programme compilé (Programme.h). La table du vocabulaire (Tables.h) donne
// l'étape de chaque fonction et de chaque opérateur ; la compilation les émet, l'exécution les
// parcourt.
#pragma once

#include <cstdint>

namespace expression::programme {

// Opérations à deux opérandes et leur calcul ; l'autre opérande vient de la pile (toujours à
// gauche : évalué avant l'accumulateur), d'une variable ou d'une constante, à gauche (G) ou à
// droite (D) de l'accumulateur.
#define LUMO_OPERATIONS(X) \
  X(Somme)                 \
  X(Difference)            \
  X(Produit)               \
  X(Quotient)              \
  X(Puissance)             \
  X(Modulo)                \
  X(Maximum)               \
  X(Minimum)

enum TCode : uint8_t {
  Fin,  // dernière étape de tout programme
  ChargeConstante,
  ChargeVariable,
  Empile,
  Oppose,
  // Fonctions : les plus courantes en ligne, les autres par leur routine. Une fonction qui
  // rend son argument n'a pas d'étape : FonctionIdentite n'est jamais émise.
  FonctionAbs,
  FonctionSin,
  FonctionCos,
  FonctionInt,
  FonctionFrac,
  FonctionRacine,
  FonctionCarre,
  FonctionLn,
  FonctionExp,
  FonctionRoutine,
  FonctionIdentite,
  // Opérande constant fixé à la compilation, préparé pour ses chemins rapides.
  SommeFixeD,
  SommeFixeG,
  DifferenceFixeD,
  ProduitFixeD,
  ProduitFixeG,
  QuotientFixeD,
  PuissanceFixeD,
  // Cinq codes par opération, en dernier : le premier (nomPile) désigne l'opération.
#define LUMO_CODES(nom) nom##Pile, nom##VariableG, nom##VariableD, nom##ConstanteG, nom##ConstanteD,
  LUMO_OPERATIONS(LUMO_CODES)
#undef LUMO_CODES
};

// Rang de chacun des cinq codes d'une opération après le premier.
constexpr int DecalagePile = 0, DecalageVariableG = 1, DecalageVariableD = 2,
              DecalageConstanteG = 3, DecalageConstanteD = 4;

// Vrai pour le premier des cinq codes d'une opération.
constexpr bool EstOperation(TCode code) {
  return code >= SommePile && (code - SommePile) % 5 == DecalagePile;
}

// Vrai pour l'étape d'une fonction.
constexpr bool EstFonction(TCode code) { return code >= FonctionAbs && code <= FonctionIdentite; }

// Profondeur de pile : 80 caractères ne peuvent en demander autant.
constexpr int TaillePile = 40;

}  // namespace expression::programme
