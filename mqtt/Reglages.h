// Réglages d'un poste MQTT, tels que la ligne de commande les donne :
//   --mqtt=URL                 mqtt://hote[:port] (1883), mqtts://hote[:port] (8883, TLS)
//   --mqtt-ca=FICHIER          autorités du courtier TLS (sinon celles du système)
//   --mqtt-identifiants=FICHIER  « utilisateur:motdepasse » ; sinon LUMO_MQTT_UTILISATEUR et
//                              LUMO_MQTT_MOT_DE_PASSE. Jamais sur la ligne : elle se lit dans
//                              la liste des programmes.
//   --mqtt-prefixe=P           « lumo » par défaut ;  --poste=NOM  le nom de la machine sinon
//   --mqtt-commandes           consignes reçues du courtier ; sans elle, aucun abonnement
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mqtt {

struct TAdresse {
  std::string hote;  // nom, IPv4, ou IPv6 sans crochets
  uint16_t port = 1883;
  bool tls = false;
};

// L'adresse d'une URL mqtt:// ou mqtts:// ; rien pour une autre forme (chemin, utilisateur,
// port hors de 1 à 65535, hôte vide ou avec des caractères qu'un nom d'hôte n'a pas).
std::optional<TAdresse> LitAdresse(std::string_view url);

struct TIdentifiants {
  std::string utilisateur, motDePasse;
};

// Le fichier d'identifiants (une ligne « utilisateur:motdepasse », fin de ligne permise) ; sa
// raison du refus sinon : illisible, mal formé, plus de 4 Kio, ou lisible par d'autres que son
// propriétaire (POSIX).
struct TIdentifiantsLus {
  std::optional<TIdentifiants> identifiants;
  std::string erreur;
};
TIdentifiantsLus LitIdentifiants(const std::string& chemin);
// LUMO_MQTT_UTILISATEUR (et LUMO_MQTT_MOT_DE_PASSE, vide sans lui) ; rien sans l'utilisateur.
std::optional<TIdentifiants> IdentifiantsDuMilieu();

struct TReglages {
  TAdresse adresse;
  std::optional<std::string> ca;            // --mqtt-ca
  std::optional<std::string> identifiants;  // --mqtt-identifiants
  std::string prefixe = "lumo";
  std::optional<std::string> poste;  // sinon le nom de la machine
  bool commandes = false;
};

}  // namespace mqtt
