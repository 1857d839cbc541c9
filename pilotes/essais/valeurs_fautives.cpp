// Pilote d'essai aux valeurs fautives : EA0 rend NaN, EA1 l'infini, EA2 toujours 1e300 ;
// EB0 rend l'état 2 ; SA0 ne relit jamais ce qu'on lui écrit.
#include <limits>

#include "driver/lumo_pilote.h"

namespace {
const char* Nom(int32_t i, int32_t n, const char* const* noms) { return i >= 0 && i < n ? noms[i] : nullptr; }
const char* const kEA[] = {"Pas un nombre", "Infini", "Figée"};
const char* const kSA[] = {"Sourde"};
const char* const kEB[] = {"Deux"};
}  // namespace

LUMO_PILOTE(const char*) stddetail(void) { return "Pilote aux valeurs fautives"; }
LUMO_PILOTE(const char*) stdnead(int32_t i) { return Nom(i, 3, kEA); }
LUMO_PILOTE(const char*) stdnsad(int32_t i) { return Nom(i, 1, kSA); }
LUMO_PILOTE(const char*) stdneb(int32_t i) { return Nom(i, 1, kEB); }
LUMO_PILOTE(double) stdead(int32_t i) {
  return i == 0 ? std::numeric_limits<double>::quiet_NaN()
       : i == 1 ? std::numeric_limits<double>::infinity()
                : 1e300;
}
LUMO_PILOTE(double) stdsad(int32_t, double v) { return v; }
LUMO_PILOTE(double) stdrsad(int32_t) { return -1; }
LUMO_PILOTE(int32_t) stdeb(int32_t) { return 2; }
