#include "expression/Noeud.h"

namespace expression {

namespace {
int64_t vivants = 0;
}

TNoeud* NouveauNoeud(uint8_t genre, char symbole, TNoeud* gauche, TNoeud* droite) {
  TNoeud* n = new TNoeud;
  n->genre = genre;
  n->symbole = symbole;
  n->gauche = gauche;
  n->droite = droite;
  ++vivants;
  return n;
}

TNoeud* NouvelleConstante(double valeur) {
  TNoeud* n = NouveauNoeud(NoeudConstante, 0);
  n->valeur = valeur;
  return n;
}

void LibereArbre(TNoeud*& arbre) {
  if (arbre == nullptr) return;
  switch (arbre->genre) {
    case NoeudBinaire:
      LibereArbre(arbre->gauche);
      LibereArbre(arbre->droite);
      break;
    case NoeudFonction:
    case NoeudSigne:
      LibereArbre(arbre->gauche);
      break;
    default:
      break;
  }
  delete arbre;
  --vivants;
  arbre = nullptr;
}

int64_t NoeudsVivants() { return vivants; }

}  // namespace expression
