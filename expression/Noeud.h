// Noeud d'un arbre d'expression compilé, et sa libération.
#pragma once

#include <cstdint>

namespace expression {

// Genres de noeud.
enum : uint8_t {
  NoeudBinaire = 0,    // symbole : caractère d'opérateur ; gauche, droite : opérandes
  NoeudFonction = 1,   // symbole : indice de fonction 1 à 24 ; gauche : argument
  NoeudVariable = 2,   // symbole : lettre « A » à « Z »
  NoeudConstante = 3,  // valeur
  NoeudSigne = 4,      // symbole : « + » ou « - » ; gauche : opérande
};

struct TNoeud {
  uint8_t genre;
  char symbole;
  TNoeud* gauche;
  union {
    TNoeud* droite;  // NoeudBinaire
    double valeur;   // NoeudConstante
  };
};

// Allocation un par un sur le tas ; chaque noeud créé est compté jusqu'à sa libération.
TNoeud* NouveauNoeud(uint8_t genre, char symbole, TNoeud* gauche = nullptr, TNoeud* droite = nullptr);
TNoeud* NouvelleConstante(double valeur);

// Libère l'arbre (enfants d'abord) et vide la référence ; sans effet sur une référence vide.
void LibereArbre(TNoeud*& arbre);

// Nombre de noeuds alloués et pas encore libérés, dans tout le processus.
int64_t NoeudsVivants();

}  // namespace expression
