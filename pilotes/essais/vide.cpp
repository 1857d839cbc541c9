// Pilote d'essai sans aucun des quinze noms : seulement des noms voisins, qui ne comptent pas.
#include "driver/lumo_pilote.h"

LUMO_PILOTE(const char*) StdDetail(void) { return "casse différente"; }
LUMO_PILOTE(const char*) stdnead_(int32_t) { return "nom prolongé"; }
LUMO_PILOTE(void) calibration(void) {}
