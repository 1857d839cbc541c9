// Pilote d'essai qui nomme deux voies de chaque genre mais n'a, pour leurs valeurs, que
// stdrsb (toujours 1) : ni stdead, ni stdsad, ni stdrsad, ni stdeb, ni stdsb.
#include "Journal.h"

namespace {

void RemetEtat() {}

}  // namespace

LUMO_PILOTE(const char*) stddetail(void) {
  Note("stddetail()");
  return "Pilote sans valeurs";
}
LUMO_PILOTE(const char*) stdnead(int32_t i) {
  Note("stdnead(%d)", i);
  return i >= 0 && i < 2 ? "entrée muette" : nullptr;
}
LUMO_PILOTE(const char*) stdnsad(int32_t i) {
  Note("stdnsad(%d)", i);
  return i >= 0 && i < 2 ? "sortie muette" : nullptr;
}
LUMO_PILOTE(const char*) stdneb(int32_t i) {
  Note("stdneb(%d)", i);
  return i >= 0 && i < 2 ? "contact muet" : nullptr;
}
LUMO_PILOTE(const char*) stdnsb(int32_t i) {
  Note("stdnsb(%d)", i);
  return i >= 0 && i < 2 ? "relais muet" : nullptr;
}
LUMO_PILOTE(int32_t) stdrsb(int32_t i) {
  Note("stdrsb(%d)", i);
  return 1;
}
