// Pilote d'essai écrit en convention C (cdecl) au lieu de stdcall, la faute la plus courante
// d'un pilote Windows 32 bits : chaque appel y laisse ses arguments sur la pile. Ailleurs, il
// n'y a qu'une convention et ce pilote est correct. 2 EA qui varient à chaque lecture, 1 SA
// relue, 1 EB qui suit la SB.
#include <cmath>

#include "driver/lumo_pilote.h"

// Comme LUMO_PILOTE, sans LUMO_APPEL : la convention par défaut du compilateur.
#define PILOTE_C(type) LUMO_EXTERNE LUMO_EXPORTE type

namespace {
int lectures = 0;
double consigne = 0;
int32_t relais = 0;

const char* Nom(int32_t i, int32_t n, const char* const* noms) { return i >= 0 && i < n ? noms[i] : nullptr; }
const char* const kEA[] = {"Sinus (V)", "Compteur"};
const char* const kSA[] = {"Consigne"};
const char* const kEB[] = {"Retour relais"};
const char* const kSB[] = {"Relais"};
}  // namespace

PILOTE_C(const char*) stddetail(void) { return "Pilote en convention C"; }
PILOTE_C(const char*) stdnead(int32_t i) { return Nom(i, 2, kEA); }
PILOTE_C(const char*) stdnsad(int32_t i) { return Nom(i, 1, kSA); }
PILOTE_C(const char*) stdneb(int32_t i) { return Nom(i, 1, kEB); }
PILOTE_C(const char*) stdnsb(int32_t i) { return Nom(i, 1, kSB); }
PILOTE_C(double) stdead(int32_t i) {
  ++lectures;
  return i == 0 ? 5 * std::sin(lectures * 0.3) : lectures;
}
PILOTE_C(double) stdsad(int32_t i, double v) {
  if (i == 0) consigne = v;
  return v;
}
PILOTE_C(double) stdrsad(int32_t i) { return i == 0 ? consigne : 0; }
PILOTE_C(int32_t) stdeb(int32_t i) { return i == 0 ? relais : 0; }
PILOTE_C(int32_t) stdrsb(int32_t i) { return i == 0 ? relais : 0; }
PILOTE_C(void) stdsb(int32_t i, int32_t s) {
  if (i == 0) relais = s;
}
