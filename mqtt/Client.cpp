#include "mqtt/Client.h"

#include <mosquitto.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "mqtt/Messages.h"

namespace mqtt {

namespace {

using namespace std::chrono_literals;

constexpr int kQos = 1;
constexpr int kVeille = 30;  // secondes entre deux signes de vie au courtier

void Initialise() {
  static const int fait = mosquitto_lib_init();
  (void)fait;
}

int Publie(mosquitto* m, const std::string& sujet, const std::string& charge, bool garde) {
  return mosquitto_publish(m, nullptr, sujet.c_str(), static_cast<int>(charge.size()), charge.data(), kQos, garde);
}

}  // namespace

TClient::TClient(TConnexion c, TSujets sujets, TFile& file, std::function<void(const std::string&)> annonce)
    : sujets_(std::move(sujets)), file_(file), annonce_(std::move(annonce)) {
  Initialise();
  mosq_ = mosquitto_new(c.identifiant.c_str(), true, this);
  if (mosq_ == nullptr) {
    Panne("client MQTT impossible à créer");
    return;
  }
  mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
  const std::string horsLigne = kHorsLigne;
  mosquitto_will_set(mosq_, sujets_.etat.c_str(), static_cast<int>(horsLigne.size()), horsLigne.data(), kQos, true);
  if (c.identifiants)
    mosquitto_username_pw_set(mosq_, c.identifiants->utilisateur.c_str(), c.identifiants->motDePasse.c_str());
  if (c.adresse.tls) {
    if (c.ca)
      mosquitto_tls_set(mosq_, c.ca->c_str(), nullptr, nullptr, nullptr, nullptr);
    else
      mosquitto_int_option(mosq_, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
  }
  mosquitto_reconnect_delay_set(mosq_, 1, 30, true);
  mosquitto_connect_callback_set(mosq_, [](mosquitto*, void* moi, int code) { static_cast<TClient*>(moi)->Connexion(code); });
  mosquitto_disconnect_callback_set(mosq_,
                                    [](mosquitto*, void* moi, int code) { static_cast<TClient*>(moi)->Deconnexion(code); });
  mosquitto_publish_callback_set(mosq_, [](mosquitto*, void* moi, int) { static_cast<TClient*>(moi)->Accuse(); });
  mosquitto_connect_async(mosq_, c.adresse.hote.c_str(), c.adresse.port, kVeille);
  mosquitto_loop_start(mosq_);
  envoi_ = std::thread([this] { Envoie(); });
}

TClient::~TClient() {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    arret_ = true;
  }
  change_.notify_all();
  if (envoi_.joinable()) envoi_.join();
  if (mosq_ == nullptr) return;
  if (connecte_) {
    // Le poste dit lui-même qu'il part, et attend l'accusé (borné) avant de couper.
    EnVol(+1);
    if (Publie(mosq_, sujets_.etat, kHorsLigne, true) != MOSQ_ERR_SUCCESS) EnVol(-1);
    std::unique_lock<std::mutex> garde(verrou_);
    change_.wait_for(garde, 2s, [this] { return enVol_ == 0 || !connecte_; });
  }
  mosquitto_disconnect(mosq_);
  mosquitto_loop_stop(mosq_, false);
  mosquitto_destroy(mosq_);
}

void TClient::Connexion(int code) {
  if (code != 0) {
    Panne(std::string("connexion au courtier MQTT refusée (") + mosquitto_connack_string(code) + ")");
    return;
  }
  bool revenu = false;
  {
    std::lock_guard<std::mutex> garde(verrou_);
    enVol_ = 1;  // une session neuve : rien n'attend plus d'accusé, sauf « en ligne »
    revenu = std::exchange(enPanne_, false);
  }
  if (Publie(mosq_, sujets_.etat, kEnLigne, true) != MOSQ_ERR_SUCCESS) EnVol(-1);
  if (revenu) annonce_("Courtier MQTT joint de nouveau.");
  connecte_ = true;
  change_.notify_all();
}

void TClient::Deconnexion(int code) {
  connecte_ = false;
  change_.notify_all();
  if (code != 0) Panne(std::string("courtier MQTT perdu (") + mosquitto_strerror(code) + ")");
}

void TClient::Accuse() { EnVol(-1); }

void TClient::EnVol(int ecart) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    enVol_ = std::max(0, enVol_ + ecart);
  }
  change_.notify_all();
}

void TClient::Panne(const std::string& raison) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    if (std::exchange(enPanne_, true)) return;
  }
  annonce_(raison + " : les mesures continuent.");
}

void TClient::Envoie() {
  for (;;) {
    {
      std::unique_lock<std::mutex> garde(verrou_);
      change_.wait(garde, [this] { return arret_ || (connecte_ && enVol_ < kEnVol); });
      if (arret_) return;
    }
    std::optional<TMessage> m = file_.Prends(200ms);
    if (!m) continue;
    EnVol(+1);
    if (Publie(mosq_, m->sujet, m->charge, m->garde) != MOSQ_ERR_SUCCESS) {
      EnVol(-1);
      file_.Remet(std::move(*m));  // pas de connexion : il repart en tête à la prochaine
    }
  }
}

}  // namespace mqtt
