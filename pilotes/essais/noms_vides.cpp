// Pilote d'essai dont les listes de noms finissent par un texte vide ou par un pointeur nul :
// EA vide dès 0, SA vide en 2, EB nul dès 0, SB nul en 3 ; stddetail rend un pointeur nul.
#include "Journal.h"

namespace {

void RemetEtat() {}

const char* Nom(const char* const* noms, int n, int32_t i) {
  return i >= 0 && i < n ? noms[i] : nullptr;
}

const char* const kEA[] = {""};
const char* const kSA[] = {"sortie 0", "sortie 1", ""};
const char* const kSB[] = {"sortie binaire 0", "sortie binaire 1", "sortie binaire 2", nullptr};

}  // namespace

LUMO_PILOTE(const char*) stddetail(void) {
  Note("stddetail()");
  return nullptr;
}
LUMO_PILOTE(const char*) stdnead(int32_t i) {
  Note("stdnead(%d)", i);
  return Nom(kEA, 1, i);
}
LUMO_PILOTE(const char*) stdnsad(int32_t i) {
  Note("stdnsad(%d)", i);
  return Nom(kSA, 3, i);
}
LUMO_PILOTE(const char*) stdneb(int32_t i) {
  Note("stdneb(%d)", i);
  return nullptr;
}
LUMO_PILOTE(const char*) stdnsb(int32_t i) {
  Note("stdnsb(%d)", i);
  return Nom(kSB, 4, i);
}
LUMO_PILOTE(double) stdrsad(int32_t i) {
  Note("stdrsad(%d)", i);
  return i == 0 ? 1.5 : -2;
}
