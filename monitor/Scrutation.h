// Blocs 1 à 4 du tic : entrées et sorties analogiques, entrées et sorties binaires.
// Seules les voies existantes du modèle sont scrutées ; un point de valeur absent du pilote
// n'est jamais appelé et le contrôle garde ce qu'il montrait.
// Le relevé du modèle (dernier) reçoit ce que chaque bloc a calculé (voir Releve.h).
#pragma once

#include "monitor/Fenetre.h"
#include "driver/Pilote.h"
#include "monitor/ModeleVoies.h"

namespace monitor {

// Entrée i : valeur lue, transformée, montrée avec 3 décimales sur 10 caractères.
void ScruteEA(const driver::TPilote& pilote, TModeleVoies& modele, monitor::IFenetre& fenetre);
// Sortie i : entier lu dans l'édition, transformé, envoyé à chaque tic.
void ScruteSA(const driver::TPilote& pilote, TModeleVoies& modele);
// Entrée binaire i : vert vif pour l'état 1, face de bouton sinon.
void ScruteEB(const driver::TPilote& pilote, TModeleVoies& modele, monitor::IFenetre& fenetre);
// Sortie binaire i : couleur de l'état relu, puis l'état relu renvoyé tel quel.
void ScruteSB(const driver::TPilote& pilote, TModeleVoies& modele, monitor::IFenetre& fenetre);

}  // namespace monitor
