// État partagé de la fenêtre : pilote chargé, nom de base, fichiers d'échange.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "driver/Pilote.h"

namespace driver {

// Chemin d'un fichier d'échange, ou rien avant sa première liaison.
using TLiaison = std::optional<std::string>;

struct TLumoCommun {
  TPilote pilote;               // points d'entrée du pilote chargé, tous absents au départ
  std::string nomBase;         // chemin du pilote sans son extension
  bool fichiersActifs = false; // fichiers d'échange actifs
  std::array<TLiaison, 8> fichierEA, fichierSA, fichierEB, fichierSB;
  std::string nomDialogue;     // dernier nom choisi, que le dialogue d'ouverture repropose
};

}  // namespace driver
