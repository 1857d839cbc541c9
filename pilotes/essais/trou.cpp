// Pilote d'essai dont les noms ont un trou : la découverte s'arrête au premier indice sans nom.
// EA nommées 0, 1, 3, 4 ; SA 0, 2 ; EB 1 ; SB 0 à 5 et 7.
#include "Journal.h"

namespace {

void RemetEtat() {}

// Masques des indices nommés, bit i pour l'indice i.
constexpr unsigned kEA = 0b11011, kSA = 0b101, kEB = 0b10, kSB = 0b10111111;

const char* Nom(unsigned masque, const char* const* noms, int32_t i) {
  return i >= 0 && i < 8 && (masque >> i & 1) ? noms[i] : nullptr;
}

const char* const kNoms[] = {"voie 0", "voie 1", "voie 2", "voie 3",
                             "voie 4", "voie 5", "voie 6", "voie 7"};

}  // namespace

LUMO_PILOTE(const char*) stddetail(void) {
  Note("stddetail()");
  return "Pilote à trous";
}
LUMO_PILOTE(const char*) stdnead(int32_t i) {
  Note("stdnead(%d)", i);
  return Nom(kEA, kNoms, i);
}
LUMO_PILOTE(const char*) stdnsad(int32_t i) {
  Note("stdnsad(%d)", i);
  return Nom(kSA, kNoms, i);
}
LUMO_PILOTE(const char*) stdneb(int32_t i) {
  Note("stdneb(%d)", i);
  return Nom(kEB, kNoms, i);
}
LUMO_PILOTE(const char*) stdnsb(int32_t i) {
  Note("stdnsb(%d)", i);
  return Nom(kSB, kNoms, i);
}
LUMO_PILOTE(double) stdead(int32_t i) {
  Note("stdead(%d)", i);
  return 1.5;
}
LUMO_PILOTE(double) stdrsad(int32_t i) {
  Note("stdrsad(%d)", i);
  return 0;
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
  return 0;
}
LUMO_PILOTE(void) stdsb(int32_t i, int32_t s) { Note("stdsb(%d,%d)", i, s); }
