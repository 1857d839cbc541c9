// Transformations des voies analogiques : une formule en x par voie, compilée, appliquée par
// la scrutation à la valeur lue d'une entrée ou tapée pour une sortie.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "monitor/Fenetre.h"
#include "expression/DefFonction.h"

namespace monitor {

class TModeleVoies;

struct TTransformations {
  std::array<std::string, 8> formuleEA;  // texte entier tel que tapé
  std::array<std::string, 4> formuleSA;
  std::array<expression::TDefFonction, 8> fonctionEA;  // toujours compilée depuis formuleEA
  std::array<expression::TDefFonction, 4> fonctionSA;
  uint64_t evaluations = 0;  // transformations appliquées par la scrutation
};

// Première étape de chaque clic sur « choixpilote » : les douze formules redeviennent « x »
// et sont compilées, entrées 0 à 7 puis sorties 0 à 3.
void RemiseTransformations(TTransformations& t);

// Double clic sur la valeur de l'entrée analogique i, qui existe : la formule est demandée, gardée
// entière, et compilée de nouveau (même après « Annuler »). Une formule refusée par le
// moteur devient x sans message ; son texte est reproposé au double clic suivant.
void valeurEADblClick(TModeleVoies& modele, monitor::IFenetre& fenetre, int i);

}  // namespace monitor
