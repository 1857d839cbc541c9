// Contrôles des sorties : page des sorties analogiques montrée, clic sur une sortie binaire.
#pragma once

#include <cstdint>
#include <optional>

#include "monitor/Fenetre.h"
#include "driver/Pilote.h"
#include "monitor/ModeleVoies.h"

namespace monitor {

// Page « Sorties analogiques » montrée : chaque édition active reçoit la valeur relue avec
// 8 décimales ; sans stdrsad, les éditions restent telles quelles.
void TabSAShow(const driver::TPilote& pilote, const TModeleVoies& modele, monitor::IFenetre& fenetre);

// Clic sur la sortie binaire k : l'état relu 1 devient 0, tout autre devient 1, envoyé aussitôt.
// Rend l'état envoyé ; rien quand la voie n'existe pas ou que stdrsb ou stdsb manque
// (le clic ne fait alors rien du tout). La couleur attend le tic suivant.
std::optional<int32_t> BasculeSB(const driver::TPilote& pilote, const TModeleVoies& modele, int k);

}  // namespace monitor
