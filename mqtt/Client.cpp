#include "mqtt/Client.h"

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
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

}  // namespace

TClient::TClient(TConnexion c, TSujets sujets, TFile& file, TRappels rappels)
    : adresse_(c.adresse), sujets_(std::move(sujets)), file_(file), rappels_(std::move(rappels)) {
  Initialise();
  mosq_ = mosquitto_new(c.identifiant.c_str(), true, this);
  if (mosq_ == nullptr) {
    Panne("client MQTT impossible à créer");
    return;
  }
  mosquitto_threaded_set(mosq_, true);  // fil réseau à nous, publications depuis le fil d'envoi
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
  mosquitto_publish_callback_set(mosq_, [](mosquitto*, void* moi, int mid) { static_cast<TClient*>(moi)->Accuse(mid); });
  mosquitto_message_callback_set(
      mosq_, [](mosquitto*, void* moi, const mosquitto_message* m) { static_cast<TClient*>(moi)->Recoit(*m); });
  mosquitto_log_callback_set(mosq_, [](mosquitto*, void* moi, int niveau, const char* ligne) {
    if (niveau != MOSQ_LOG_ERR || ligne == nullptr) return;
    auto* client = static_cast<TClient*>(moi);
    std::lock_guard<std::mutex> garde(client->verrou_);
    client->derniereErreur_.assign(ligne, std::min<std::size_t>(std::strlen(ligne), 200));
  });
  reseau_ = std::thread([this] { Reseau(); });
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
  if (connecte_ && Publie(MessageGarde(sujets_.etat, kHorsLigne))) {
    // Le poste dit lui-même qu'il part, et attend l'accusé (borné) avant de couper.
    std::unique_lock<std::mutex> garde(verrou_);
    change_.wait_for(garde, 2s, [this] { return enVol_.empty() || !connecte_; });
  }
  // Le fil réseau sort de sa boucle ou de son attente ; redit tant qu'il n'est pas sorti, au
  // cas où il se reconnectait à l'instant.
  if (reseau_.joinable()) {
    std::unique_lock<std::mutex> garde(verrou_);
    do {
      garde.unlock();
      mosquitto_disconnect(mosq_);
      garde.lock();
    } while (!change_.wait_for(garde, 100ms, [this] { return reseauFini_; }));
    garde.unlock();
    reseau_.join();
  }
  mosquitto_destroy(mosq_);
}

void TClient::Reseau() {
  struct TFin {
    TClient& c;
    ~TFin() {
      {
        std::lock_guard<std::mutex> garde(c.verrou_);
        c.reseauFini_ = true;
      }
      c.change_.notify_all();
    }
  } fin{*this};
  int code = mosquitto_connect(mosq_, adresse_.hote.c_str(), adresse_.port, kVeille);
  Tentative();
  std::chrono::seconds ecart = 1s;
  for (;;) {
    {
      std::lock_guard<std::mutex> garde(verrou_);
      if (arret_) return;
    }
    // La boucle de la bibliothèque se reconnecte d'elle-même après une coupure ; elle rend la
    // main sur une erreur qu'elle tient pour fatale, ou à l'arrêt.
    if (code == MOSQ_ERR_SUCCESS) code = mosquitto_loop_forever(mosq_, 1000, 1);
    std::unique_lock<std::mutex> garde(verrou_);
    if (arret_) return;
    connecte_ = false;
    PerdsEnVol();
    std::string raison = code == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno)) : mosquitto_strerror(code);
    if (code == MOSQ_ERR_TLS && !derniereErreur_.empty()) raison += " " + derniereErreur_;
    garde.unlock();
    Panne("courtier MQTT injoignable (" + raison + ")");
    garde.lock();
    if (change_.wait_for(garde, ecart, [this] { return arret_; })) return;
    garde.unlock();
    ecart = std::min<std::chrono::seconds>(ecart * 2, 30s);
    code = mosquitto_reconnect(mosq_);
    Tentative();
    if (code == MOSQ_ERR_SUCCESS) ecart = 1s;
  }
}

bool TClient::Publie(const TMessage& m) {
  // Sous le verrou : l'accusé, venu du fil réseau, trouve le message déjà noté.
  std::lock_guard<std::mutex> garde(verrou_);
  int mid = 0;
  if (mosquitto_publish(mosq_, &mid, m.sujet.c_str(), static_cast<int>(m.charge.size()), m.charge.data(), kQos,
                        m.garde) != MOSQ_ERR_SUCCESS)
    return false;
  enVol_[mid] = TMessage{{}, {}, false, m.marche, m.numero, m.instant, std::nullopt};
  return true;
}

void TClient::PerdsEnVol() {
  for (const auto& [mid, m] : enVol_) file_.Manque(m);
  enVol_.clear();
}

void TClient::Tentative() {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    ++tentatives_;
  }
  change_.notify_all();
}

bool TClient::AttendsTentatives(uint64_t n, std::chrono::milliseconds echeance) {
  std::unique_lock<std::mutex> garde(verrou_);
  return change_.wait_for(garde, echeance, [&] { return tentatives_ >= n; });
}

void TClient::Connexion(int code) {
  Tentative();  // aussi celles que la boucle de la bibliothèque refait d'elle-même
  if (code != 0) {
    Panne(std::string("connexion au courtier MQTT refusée (") + mosquitto_connack_string(code) + ")");
    return;
  }
  bool revenu = false;
  {
    std::lock_guard<std::mutex> garde(verrou_);
    // Une session neuve : ce qui attendait un accusé de la précédente sera relu.
    PerdsEnVol();
    revenu = std::exchange(enPanne_, false);
  }
  // Abonné avant « en ligne » : qui voit « en ligne » sait ses consignes entendues.
  if (rappels_.recu) mosquitto_subscribe(mosq_, nullptr, sujets_.consignes.c_str(), kQos);
  Publie(MessageGarde(sujets_.etat, kEnLigne));
  if (revenu && rappels_.annonce) rappels_.annonce("Courtier MQTT joint de nouveau.");
  connecte_ = true;
  change_.notify_all();
}

void TClient::Deconnexion(int code) {
  connecte_ = false;
  {
    std::lock_guard<std::mutex> garde(verrou_);
    PerdsEnVol();
  }
  change_.notify_all();
  if (code != 0) Panne(std::string("courtier MQTT perdu (") + mosquitto_strerror(code) + ")");
}

void TClient::Accuse(int mid) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    enVol_.erase(mid);  // inconnu : d'une session passée, déjà compté perdu
  }
  change_.notify_all();
}

void TClient::Recoit(const mosquitto_message& m) {
  const std::string_view sujet = m.topic == nullptr ? std::string_view() : std::string_view(m.topic);
  if (sujet.size() > kSujetRecuMax || m.payloadlen < 0 || static_cast<std::size_t>(m.payloadlen) > kConsigneMax) {
    ++tropGrands_;
    return;
  }
  if (rappels_.recu)
    rappels_.recu(sujet, std::string_view(static_cast<const char*>(m.payload), static_cast<std::size_t>(m.payloadlen)));
}

void TClient::Panne(const std::string& raison) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    if (std::exchange(enPanne_, true)) return;
  }
  if (rappels_.annonce) rappels_.annonce(raison + " : les mesures continuent.");
}

void TClient::Envoie() {
  std::deque<TTrou> aRelire;
  std::vector<TMessage> relus;
  std::size_t suivant = 0;  // dans relus
  for (;;) {
    {
      std::unique_lock<std::mutex> garde(verrou_);
      change_.wait(garde, [this] { return arret_ || (connecte_ && enVol_.size() < kEnVol); });
      if (arret_) return;
    }
    for (const TTrou& t : file_.Trous()) aRelire.push_back(t);
    const bool rejeu = suivant < relus.size() || !aRelire.empty();
    std::optional<TMessage> m = file_.Prends(rejeu ? 0ms : kCadence);
    bool relu = false;
    if (!m && rejeu) {
      if (suivant == relus.size()) {
        relus.clear();
        suivant = 0;
        if (!rappels_.relis || !rappels_.relis(aRelire.front(), kLot, relus) || relus.empty()) aRelire.pop_front();
      }
      if (suivant < relus.size()) m = std::move(relus[suivant++]), relu = true;
    }
    if (!m) continue;
    if (m->releve) m->charge = JsonReleve(*m->releve, m->marche, m->numero), m->releve.reset();
    if (!Publie(*m)) {
      file_.Remet(std::move(*m));  // pas de connexion : il repart en tête à la prochaine
      continue;
    }
    if (relu) ++rejoues_;
  }
}

}  // namespace mqtt
