// Couleurs d'état des contrôles : vert vif, ou la face des boutons du système.
#pragma once

#include <windows.h>

#include "common/Voies.h"

COLORREF Couleur(common::TCouleur couleur);
// Brosse partagée, jamais détruite (celles du système ne se détruisent pas non plus).
HBRUSH Brosse(common::TCouleur couleur);
