// Options de la ligne de commande, les mêmes pour tous les programmes assemblés ici.
//   lumo [--web[=PORT]] [--partage] [--dossier-personnel] [--enregistrements=FICHIER]
//        [--sans-enregistrement] [--enregistrements-max=MO] [--mqtt=URL [--poste=NOM]
//        [--mqtt-prefixe=P] [--mqtt-ca=FICHIER] [--mqtt-identifiants=FICHIER]
//        [--mqtt-commandes]] [pilote]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mqtt/Reglages.h"

namespace programme {

struct TOptions {
  bool web = false;                   // --web : sert les courbes dès le départ
  std::optional<uint16_t> port;       // --web=PORT ; sinon le port par défaut
  bool partage = false;               // --partage : écoute aussi sur le réseau local
  bool dossierPersonnel = false;      // --dossier-personnel : démarre dans ~/Lumo (Linux)
  std::optional<std::string> enregistrements;  // --enregistrements=FICHIER ; sinon celui par défaut
  bool sansEnregistrement = false;             // --sans-enregistrement
  std::optional<int64_t> enregistrementsMax;   // --enregistrements-max=MO, en octets
  std::optional<mqtt::TReglages> mqtt;         // --mqtt=URL et ses réglages (Reglages.h)
  bool aide = false;                  // --aide, --help, -h
  std::optional<std::string> pilote;  // chargé au départ comme s'il était choisi au dialogue
  std::string erreur;                 // non vide : ligne refusée, avec la raison
};

// Les arguments sans le nom du programme. Une option inconnue, un port hors de 1 à 65535, une
// taille hors de 1 à 1 000 000 Mo, un fichier vide, deux pilotes, une adresse MQTT qui n'en est
// pas une, un nom de poste ou un préfixe refusés (releve/Sujets.h), ou un réglage MQTT sans
// --mqtt donnent une erreur ; « -- » termine les options.
TOptions LitOptions(const std::vector<std::string>& arguments);

// Texte de --aide.
extern const char* const kUsage;

// La ligne de lumo-salle, lue comme celle de lumo :
//   lumo-salle --mqtt=URL [--mqtt-prefixe=P] [--mqtt-ca=FICHIER] [--mqtt-identifiants=FICHIER]
//              [--web[=PORT]] [--partage] [--enregistrements=FICHIER] [--enregistrements-max=MO]
//              [--sans-enregistrement]
// Sans --mqtt (hors --aide), ou avec une option qui n'est que d'un poste (pilote, --poste,
// --mqtt-commandes, --dossier-personnel) : une erreur.
TOptions LitOptionsSalle(const std::vector<std::string>& arguments);
extern const char* const kUsageSalle;

}  // namespace programme
