// L'abonné de la salle : reçoit l'état, la description et chaque relevé de tous les postes
// sous un préfixe (P/+/etat, P/+/description, P/+/releve, QoS 1) et les passe tels quels à
// qui les lit et les borne (salle::TSalle). Sa session est gardée par le courtier : ce que
// les postes publient pendant une coupure de l'abonné l'attend (dans la limite du courtier).
// Le courtier ne lui envoie aucun paquet de plus de kPaquetMax octets (MQTT 5) : un publieur
// ne peut lui faire lire plus d'un paquet de cette taille à la fois.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "mqtt/Lien.h"

namespace mqtt {

class TAbonne {
 public:
  static constexpr uint32_t kPaquetMax = 256 * 1024;
  static constexpr uint32_t kSession = 24 * 3600;  // secondes gardées par le courtier

  using TRecu = std::function<void(std::string_view sujet, std::string_view charge)>;
  // recu et annonce sont appelés depuis le fil réseau.
  TAbonne(TConnexion connexion, std::string prefixe, TRecu recu, std::function<void(const std::string&)> annonce);
  ~TAbonne();
  TAbonne(const TAbonne&) = delete;
  TAbonne& operator=(const TAbonne&) = delete;

  bool Abonne() const { return abonne_; }  // abonnements acceptés depuis la dernière connexion
  // Essais : attend que les abonnements soient acceptés ; faux après l'échéance.
  bool AttendsAbonnement(std::chrono::milliseconds echeance);
  TLien& Lien() { return lien_; }

 private:
  void Ouvert();

  const std::string prefixe_;
  const TRecu recu_;
  std::atomic<bool> abonne_{false};
  std::mutex verrou_;
  std::condition_variable change_;
  int midAbonnement_ = -1;
  TLien lien_;
};

}  // namespace mqtt
