// PROVISOIRE : squelette en attendant la surveillance des voies.
#include "monitor/Panneau.h"

#include "driver/Chargement.h"

namespace monitor {

TPanneau::TPanneau(common::IFenetre& fenetre) : fenetre_(fenetre) {}

void TPanneau::choixpiloteClick() { driver::choixpiloteClick(etat_, fenetre_, {}); }
void TPanneau::Timer1Timer() {}
void TPanneau::valeurEADblClick(int) {}
void TPanneau::TabSAShow() {}
void TPanneau::boutonsbClick(int) {}
void TPanneau::boutonfichiersClick() {}
void TPanneau::valeurSAChange(int) {}

}  // namespace monitor
