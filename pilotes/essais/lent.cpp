// Pilote d'essai dont la lecture d'une entrée bloque 60 ms : trois lectures par tic de 200 ms
// suffiraient à le manquer.
#include <chrono>
#include <thread>

#include "driver/lumo_pilote.h"

LUMO_PILOTE(const char*) stddetail(void) { return "Pilote lent"; }
LUMO_PILOTE(const char*) stdnead(int32_t i) { return i == 0 ? "Lente" : nullptr; }
LUMO_PILOTE(double) stdead(int32_t) {
  static int n = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  return ++n;
}
