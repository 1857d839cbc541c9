// Client MQTT d'un poste (libmosquitto et son fil réseau). À chaque connexion : « en ligne »
// gardé sur le sujet d'état, dont « hors ligne » est la dernière volonté ; puis un fil d'envoi
// publie les messages de la file en QoS 1, au plus kEnVol sans accusé du courtier, pour que rien
// ne s'entasse hors de la file bornée. Un relevé dont l'accusé n'est pas venu quand la
// connexion tombe devient un trou de la file. Les trous sont relus (rappel relis) et publiés
// quand la file est vide : un relevé en direct passe toujours avant eux. Courtier absent ou
// qui refuse : le lien (Lien.h) se reconnecte et dit la panne une fois.
// À la fin, « hors ligne » publié par le poste lui-même.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "mqtt/File.h"
#include "mqtt/Lien.h"
#include "mqtt/Reglages.h"
#include "releve/Sujets.h"

namespace mqtt {

struct TRappels {
  // Une panne (ou son retour), dite une fois, depuis le fil réseau.
  std::function<void(const std::string&)> annonce;
  // Un message reçu sur les consignes, sujet et texte bornés (fil réseau) ; sans ce rappel,
  // le client ne s'abonne à rien.
  std::function<void(std::string_view sujet, std::string_view texte)> recu;
  // Rejeu (fil d'envoi) : au plus n relevés du trou dans lot, dans l'ordre, son premier numéro
  // avancé d'autant ; faux quand le trou est épuisé ou ne peut être relu.
  std::function<bool(TTrou& trou, std::size_t n, std::vector<TMessage>& lot)> relis;
};

class TClient {
 public:
  static constexpr std::size_t kEnVol = 32;
  // Le fil d'envoi passe prendre les relevés au moins à cette cadence, sans être réveillé.
  static constexpr std::chrono::milliseconds kCadence{20};
  static constexpr std::size_t kLot = 64;           // relevés relus à la fois
  static constexpr std::size_t kSujetRecuMax = 256;  // octets ; au-delà, ignoré

  TClient(TConnexion connexion, releve::TSujets sujets, TFile& file, TRappels rappels);
  ~TClient();
  TClient(const TClient&) = delete;
  TClient& operator=(const TClient&) = delete;

  bool Connecte() const { return connecte_; }
  uint64_t Rejoues() const { return rejoues_; }     // relevés relus et publiés
  uint64_t TropGrands() const { return tropGrands_; }  // messages reçus hors des bornes
  // Essais : attend n tentatives de connexion (réussies ou non) ; faux après l'échéance.
  bool AttendsTentatives(uint64_t n, std::chrono::milliseconds echeance) {
    return lien_.AttendsTentatives(n, echeance);
  }

 private:
  void Ouvert();
  void Perdu();
  void Accuse(int mid);
  void Recoit(const mosquitto_message& m);
  // Publie et note le message en vol jusqu'à son accusé ; faux si la bibliothèque l'a refusé.
  bool Publie(const TMessage& m);
  void PerdsEnVol();  // sous le verrou
  void Envoie();

  const releve::TSujets sujets_;
  TFile& file_;
  const TRappels rappels_;
  std::atomic<bool> connecte_{false};
  std::atomic<uint64_t> rejoues_{0}, tropGrands_{0};
  std::mutex verrou_;
  std::condition_variable change_;
  std::map<int, TMessage> enVol_;  // par identifiant de message, sans leur charge
  bool arret_ = false;
  TLien lien_;  // après ce que ses événements touchent
  std::thread envoi_;
};

}  // namespace mqtt
