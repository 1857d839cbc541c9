// Pilote d'essai dont les noms exportés sont décorés : « _stdead » (et, en Windows 32 bits, où
// ce pilote est lié sans --kill-at, « _stdead@4 », comme MSVC sans fichier .def). Lumo ne
// trouve aucun de ses points d'entrée.
#include "driver/lumo_pilote.h"

LUMO_PILOTE(const char*) _stddetail(void) { return "Pilote aux noms décorés"; }
LUMO_PILOTE(const char*) _stdnead(int32_t i) { return i == 0 ? "Tension" : nullptr; }
LUMO_PILOTE(double) _stdead(int32_t i) { return i * 0.5; }
