// Pilote d'essai incomplet : ni stddetail, ni stdcalibration, ni stdneb, ni stdead, ni stdrsad.
// 3 EA et 2 SA nommées sans lecture ni relecture ; stdeb présent sans nom ; 2 SB.
#include "Journal.h"

namespace {

void RemetEtat() {}

const char* const kEA[] = {"tension", "courant", "puissance"};
const char* const kSA[] = {"commande A", "commande B"};
const char* const kSB[] = {"moteur", "pompe"};

const char* Nom(const char* const* noms, int n, int32_t i) {
  return i >= 0 && i < n ? noms[i] : nullptr;
}

}  // namespace

LUMO_PILOTE(const char*) stdnead(int32_t i) {
  Note("stdnead(%d)", i);
  return Nom(kEA, 3, i);
}
LUMO_PILOTE(const char*) stdnsad(int32_t i) {
  Note("stdnsad(%d)", i);
  return Nom(kSA, 2, i);
}
LUMO_PILOTE(const char*) stdnsb(int32_t i) {
  Note("stdnsb(%d)", i);
  return Nom(kSB, 2, i);
}
LUMO_PILOTE(double) stdsad(int32_t i, double v) {
  Note("stdsad(%d,%g)", i, v);
  return v;
}
LUMO_PILOTE(int32_t) stdeb(int32_t i) {
  Note("stdeb(%d)", i);
  return 1;
}
LUMO_PILOTE(int32_t) stdrsb(int32_t i) {
  Note("stdrsb(%d)", i);
  return 1;
}
LUMO_PILOTE(void) stdsb(int32_t i, int32_t s) { Note("stdsb(%d,%d)", i, s); }
