// Client MQTT d'un poste (libmosquitto et son fil réseau). À chaque connexion : « en ligne »
// gardé sur le sujet d'état, dont « hors ligne » est la dernière volonté ; puis un fil d'envoi
// publie les messages de la file en QoS 1, au plus kEnVol sans accusé du courtier, pour que rien
// ne s'entasse hors de la file bornée. Courtier absent ou qui refuse : la bibliothèque se
// reconnecte d'elle-même, la panne est dite une fois, la file garde ou perd (ses trous).
// À la fin, « hors ligne » publié par le poste lui-même.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "mqtt/File.h"
#include "mqtt/Reglages.h"
#include "mqtt/Sujets.h"

struct mosquitto;

namespace mqtt {

struct TConnexion {
  TAdresse adresse;
  std::optional<std::string> ca;  // sinon, en TLS, les autorités du système
  std::optional<TIdentifiants> identifiants;
  std::string identifiant;  // du client auprès du courtier
};

class TClient {
 public:
  static constexpr int kEnVol = 32;

  // annonce : une panne (ou son retour), dite une fois, depuis le fil réseau.
  TClient(TConnexion connexion, TSujets sujets, TFile& file, std::function<void(const std::string&)> annonce);
  ~TClient();
  TClient(const TClient&) = delete;
  TClient& operator=(const TClient&) = delete;

  bool Connecte() const { return connecte_; }

 private:
  void Connexion(int code);
  void Deconnexion(int code);
  void Accuse();
  void EnVol(int ecart);
  void Envoie();
  void Panne(const std::string& raison);

  const TSujets sujets_;
  TFile& file_;
  const std::function<void(const std::string&)> annonce_;
  mosquitto* mosq_ = nullptr;
  std::atomic<bool> connecte_{false};
  std::mutex verrou_;
  std::condition_variable change_;
  int enVol_ = 0;
  bool arret_ = false, enPanne_ = false;
  std::thread envoi_;
};

}  // namespace mqtt
