// Lien avec le courtier MQTT (libmosquitto), tenu par son propre fil réseau : connexion, puis
// reprise de 1 à 30 s d'écart après toute coupure, même celles que la bibliothèque tient pour
// fatales (TLS, nom d'hôte), où son propre fil s'arrêterait pour de bon. Une panne se dit une
// fois (avec la ligne du journal de la bibliothèque pour TLS), puis son retour. Le poste
// (Client.h) et l'abonné de la salle (Abonne.h) s'en servent chacun à leur façon.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "mqtt/Reglages.h"

struct mosquitto;
struct mosquitto_message;

namespace mqtt {

struct TConnexion {
  TAdresse adresse;
  std::optional<std::string> ca;  // sinon, en TLS, les autorités du système
  std::optional<TIdentifiants> identifiants;
  std::string identifiant;  // du client auprès du courtier
};

// La connexion des réglages de la ligne : identifiants lus dans leur fichier, sinon dans le
// milieu (Reglages.h) ; rien, et la raison dans erreur, pour un fichier refusé.
std::optional<TConnexion> LitConnexion(const TReglages& reglages, std::string identifiant, std::string& erreur);

struct TOptionsLien {
  // Dernière volonté, gardée : le sujet et son texte ; rien sans elle.
  std::optional<std::pair<std::string, std::string>> volonte;
  // MQTT 5 au lieu de 3.1.1, avec la taille des paquets que le client accepte : le courtier
  // ne lui envoie rien de plus grand. 0 : MQTT 3.1.1, sans borne.
  uint32_t paquetMax = 0;
  // Session gardée par le courtier entre deux connexions (MQTT 5, tant de secondes) : ce qui
  // arrive pendant une coupure attend le client. 0 : session neuve à chaque connexion.
  uint32_t sessionGardee = 0;
  std::string suitePanne = " : les mesures continuent.";  // après la raison d'une panne
};

// Appelés depuis le fil réseau.
struct TEvenements {
  std::function<void(const std::string&)> annonce;  // une panne ou son retour, une fois
  std::function<void()> ouvert;                      // session acceptée par le courtier
  std::function<void()> perdu;                       // connexion tombée, ou tentative ratée
  std::function<void(int mid)> accuse;               // accusé d'une publication QoS 1
  std::function<void(int mid)> abonne;               // abonnement accepté
  std::function<void(const mosquitto_message&)> recu;
};

class TLien {
 public:
  TLien(const TConnexion& connexion, TOptionsLien options, TEvenements evenements);
  ~TLien();  // Arrete, puis la bibliothèque libérée
  TLien(const TLien&) = delete;
  TLien& operator=(const TLien&) = delete;

  // Le fil réseau part : à appeler quand celui qui reçoit les événements est prêt.
  void Demarre();
  // Coupe la connexion et attend le fil réseau ; plus aucun événement ensuite.
  void Arrete();
  // Nul si la bibliothèque n'a pu créer le client (dit par annonce).
  mosquitto* Mosquitto() const { return mosq_; }
  // Essais : attend n tentatives de connexion (réussies ou non) ; faux après l'échéance.
  bool AttendsTentatives(uint64_t n, std::chrono::milliseconds echeance);

 private:
  void Reseau();
  void Tentative();
  void Connexion(int code);
  void Deconnexion(int code);
  void Panne(const std::string& raison);

  const TAdresse adresse_;
  const TOptionsLien options_;
  const TEvenements evenements_;
  mosquitto* mosq_ = nullptr;
  std::mutex verrou_;
  std::condition_variable change_;
  uint64_t tentatives_ = 0;
  bool arret_ = false, enPanne_ = false, reseauFini_ = false;
  std::string derniereErreur_;  // du journal de la bibliothèque, pour dire une panne TLS
  std::thread reseau_;
};

}  // namespace mqtt
