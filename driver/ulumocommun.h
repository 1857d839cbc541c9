// État partagé du pilote chargé : ses points d'entrée, son nom de base, le nom que le dialogue
// d'ouverture repropose.
#pragma once

#include <string>

#include "driver/Pilote.h"

namespace driver {

struct TLumoCommun {
  TPilote pilote;            // points d'entrée du pilote chargé, tous absents au départ
  std::string nomBase;       // chemin du pilote sans son extension
  std::string nomDialogue;   // dernier nom choisi, que le dialogue d'ouverture repropose
};

}  // namespace driver
