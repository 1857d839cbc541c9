// Pilote d'essai qui nomme tout indice : ses listes de noms ne finissent jamais.
#include <cstdio>

#include "Journal.h"

namespace {

void RemetEtat() {}

// No index is refused, not even a negative one, so a caller must set its own limit. Each call
// overwrites the same static buffer, whatever the kind of channel; a name to be kept must be
// copied first.
const char* Nom(const char* prefixe, int32_t i) {
  static char nom[32];
  std::snprintf(nom, sizeof nom, "%s %d", prefixe, i);
  return nom;
}

}  // namespace

LUMO_PILOTE(const char*) stddetail(void) {
  Note("stddetail()");
  return "Pilote sans fin";
}
LUMO_PILOTE(const char*) stdnead(int32_t i) {
  Note("stdnead(%d)", i);
  return Nom("entrée", i);
}
LUMO_PILOTE(const char*) stdnsad(int32_t i) {
  Note("stdnsad(%d)", i);
  return Nom("sortie", i);
}
LUMO_PILOTE(const char*) stdneb(int32_t i) {
  Note("stdneb(%d)", i);
  return Nom("contact", i);
}
LUMO_PILOTE(const char*) stdnsb(int32_t i) {
  Note("stdnsb(%d)", i);
  return Nom("relais", i);
}
// Same value for every index, since no channel is out of range.
LUMO_PILOTE(double) stdrsad(int32_t i) {
  Note("stdrsad(%d)", i);
  return 0.25;
}
