// Pilote d'essai qui a plus de voies que la fenêtre n'a de places : 10 EA, 6 SA, 9 EB, 8 SB.
#include <cstdio>

#include "Journal.h"

namespace {

void RemetEtat() {}

// The four naming functions share this static buffer, so a returned name lasts only until the next
// successful call. The first index past the end gives null: with n = 8, index 7 gives "relais 7"
// and index 8 gives null.
const char* Nom(const char* prefixe, int n, int32_t i) {
  static char nom[32];
  if (i < 0 || i >= n) return nullptr;
  std::snprintf(nom, sizeof nom, "%s %d", prefixe, i);
  return nom;
}

}  // namespace

LUMO_PILOTE(const char*) stddetail(void) {
  Note("stddetail()");
  return "Pilote à dix entrées";
}
LUMO_PILOTE(const char*) stdnead(int32_t i) {
  Note("stdnead(%d)", i);
  return Nom("entrée", 10, i);
}
LUMO_PILOTE(const char*) stdnsad(int32_t i) {
  Note("stdnsad(%d)", i);
  return Nom("sortie", 6, i);
}
LUMO_PILOTE(const char*) stdneb(int32_t i) {
  Note("stdneb(%d)", i);
  return Nom("contact", 9, i);
}
LUMO_PILOTE(const char*) stdnsb(int32_t i) {
  Note("stdnsb(%d)", i);
  return Nom("relais", 8, i);
}
// The value identifies the channel: index 3 reads 3 here and 30 in stdrsad.
LUMO_PILOTE(double) stdead(int32_t i) {
  Note("stdead(%d)", i);
  return i;
}
LUMO_PILOTE(double) stdrsad(int32_t i) {
  Note("stdrsad(%d)", i);
  return 10.0 * i;
}
// Echoes v without storing it, so stdrsad still returns 10 * i after a write.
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
  return 0;
}
LUMO_PILOTE(void) stdsb(int32_t i, int32_t s) { Note("stdsb(%d,%d)", i, s); }
