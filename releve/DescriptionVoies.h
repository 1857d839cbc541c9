// Description des voies placées par le dernier chargement : ce que la fenêtre en montre (titre,
// noms), gardé au passage de la découverte, sans rien redemander au pilote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Voies.h"

namespace releve {

struct TVoieDecrite {
  common::TGenre genre = common::TGenre::EA;
  int indice = 0;
  std::string nom;      // texte de l'étiquette, tel que le pilote l'a donné (UTF-8)
  std::string formule;  // transformation en vigueur, entrées analogiques seulement
  bool operator==(const TVoieDecrite&) const = default;
};

struct TDescriptionVoies {
  // Numéro du chargement terminé (0 : aucun encore). Une formule changée redonne la
  // description avec le même numéro ; un nouveau numéro commence une nouvelle marche.
  uint64_t chargement = 0;
  std::string detail;  // texte de stddetail mis au titre par ce chargement ; vide sans lui
  std::vector<TVoieDecrite> voies;  // voies actives : EA, SA, EB puis SB, par indice
  std::string pilote;               // chemin du pilote chargé, tel que choisi
  bool operator==(const TDescriptionVoies&) const = default;
};

}  // namespace releve
