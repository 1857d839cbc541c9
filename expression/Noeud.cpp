#include "expression/Noeud.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUMO_SANS_RESERVE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMO_SANS_RESERVE 1
#endif
#endif

namespace expression {

namespace {

int64_t vivants = 0;

// Réserve de noeuds libérés, chaînés par gauche, réemployés avant d'en demander au tas : une
// redéfinition rend autant de noeuds qu'elle en prend. Sous AddressSanitizer chaque noeud va
// et revient du tas, pour que tout emploi après libération soit détecté.
#ifndef LUMO_SANS_RESERVE
constexpr int TailleReserve = 1024;
TNoeud* reserve = nullptr;
int enReserve = 0;

TNoeud* Alloue() {
  if (reserve == nullptr) return new TNoeud;
  TNoeud* n = reserve;
  reserve = n->gauche;
  --enReserve;
  return n;
}

void Rend(TNoeud* n) {
  if (enReserve == TailleReserve) {
    delete n;
    return;
  }
  n->gauche = reserve;
  reserve = n;
  ++enReserve;
}
#else
TNoeud* Alloue() { return new TNoeud; }
void Rend(TNoeud* n) { delete n; }
#endif

}  // namespace

TNoeud* NouveauNoeud(uint8_t genre, char symbole, TNoeud* gauche, TNoeud* droite) {
  TNoeud* n = Alloue();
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
  Rend(arbre);
  --vivants;
  arbre = nullptr;
}

int64_t NoeudsVivants() { return vivants; }

}  // namespace expression
