/*
 * Keeps a libmosquitto client connected from a thread of its own and turns the library's callbacks
 * into the TEvenements functions. The constructor sets all the options, Demarre starts Reseau, and
 * Reseau connects, runs the library's loop and tries again when that loop gives up. The flags, the
 * count of tries and the last error line are shared under verrou_, and change_ signals their
 * changes. Event functions are called without that lock.
 */
#include "mqtt/Lien.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace mqtt {

namespace {

using namespace std::chrono_literals;

constexpr int kVeille = 30;  // secondes entre deux signes de vie au courtier

// The static local runs mosquitto_lib_init once for the whole process, even if several links are
// built at the same time.
void Initialise() {
  static const int fait = mosquitto_lib_init();
  (void)fait;
}

}  // namespace

std::optional<TConnexion> LitConnexion(const TReglages& r, std::string identifiant, std::string& erreur) {
  TConnexion c;
  c.adresse = r.adresse;
  c.ca = r.ca;
  c.identifiant = std::move(identifiant);
  if (r.identifiants) {
    TIdentifiantsLus lu = LitIdentifiants(*r.identifiants);
    // A named file that gives no credentials is an error: there is no falling back on
    // IdentifiantsDuMilieu.
    if (!lu.identifiants) {
      erreur = lu.erreur;
      return std::nullopt;
    }
    c.identifiants = std::move(lu.identifiants);
  } else {
    c.identifiants = IdentifiantsDuMilieu();
  }
  return c;
}

TLien::TLien(const TConnexion& c, TOptionsLien options, TEvenements evenements)
    : adresse_(c.adresse), options_(std::move(options)), evenements_(std::move(evenements)) {
  Initialise();
  mosq_ = mosquitto_new(c.identifiant.c_str(), options_.sessionGardee == 0, this);
  if (mosq_ == nullptr) {
    // Runs annonce in the constructing thread, before the constructor returns; mosq_ stays null
    // and Demarre then does nothing.
    Panne("client MQTT impossible à créer");
    return;
  }
  mosquitto_threaded_set(mosq_, true);  // fil réseau à nous, publications depuis d'autres fils
  // The packet limit and the session expiry travel as MQTT 5 properties, so either one asks for
  // that version.
  const bool v5 = options_.paquetMax != 0 || options_.sessionGardee != 0;
  mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, v5 ? MQTT_PROTOCOL_V5 : MQTT_PROTOCOL_V311);
  if (options_.volonte) {
    const auto& [sujet, texte] = *options_.volonte;
    // QoS 1 and retained. The will is part of the CONNECT packet, so it has to be set before the
    // connection.
    mosquitto_will_set(mosq_, sujet.c_str(), static_cast<int>(texte.size()), texte.data(), 1, true);
  }
  if (c.identifiants)
    mosquitto_username_pw_set(mosq_, c.identifiants->utilisateur.c_str(), c.identifiants->motDePasse.c_str());
  if (c.adresse.tls) {
    if (c.ca)
      mosquitto_tls_set(mosq_, c.ca->c_str(), nullptr, nullptr, nullptr, nullptr);
    else
      mosquitto_int_option(mosq_, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
  }
  mosquitto_reconnect_delay_set(mosq_, 1, 30, true);
  // The C library takes plain function pointers: these lambdas capture nothing and find the link
  // again through moi, the this given to mosquitto_new.
  mosquitto_connect_callback_set(mosq_, [](mosquitto*, void* moi, int code) { static_cast<TLien*>(moi)->Connexion(code); });
  mosquitto_disconnect_callback_set(mosq_,
                                    [](mosquitto*, void* moi, int code) { static_cast<TLien*>(moi)->Deconnexion(code); });
  mosquitto_publish_callback_set(mosq_, [](mosquitto*, void* moi, int mid) {
    if (const auto& accuse = static_cast<TLien*>(moi)->evenements_.accuse) accuse(mid);
  });
  mosquitto_subscribe_callback_set(mosq_, [](mosquitto*, void* moi, int mid, int, const int*) {
    if (const auto& abonne = static_cast<TLien*>(moi)->evenements_.abonne) abonne(mid);
  });
  mosquitto_message_callback_set(mosq_, [](mosquitto*, void* moi, const mosquitto_message* m) {
    if (const auto& recu = static_cast<TLien*>(moi)->evenements_.recu; recu && m != nullptr) recu(*m);
  });
  // Keeps the latest error line, cut to 200 bytes, for Reseau to explain a TLS failure.
  mosquitto_log_callback_set(mosq_, [](mosquitto*, void* moi, int niveau, const char* ligne) {
    if (niveau != MOSQ_LOG_ERR || ligne == nullptr) return;
    auto* lien = static_cast<TLien*>(moi);
    std::lock_guard<std::mutex> garde(lien->verrou_);
    lien->derniereErreur_.assign(ligne, std::min<std::size_t>(std::strlen(ligne), 200));
  });
}

TLien::~TLien() {
  Arrete();
  if (mosq_ != nullptr) mosquitto_destroy(mosq_);
}

void TLien::Demarre() {
  if (mosq_ != nullptr && !reseau_.joinable()) reseau_ = std::thread([this] { Reseau(); });
}

// Must not be called from an event run by the network thread, which would wait for its own end. A
// link that was not started returns at once, which also covers a null mosq_.
void TLien::Arrete() {
  if (!reseau_.joinable()) return;
  // Le fil réseau sort de sa boucle ou de son attente ; redit tant qu'il n'est pas sorti, au
  // cas où il se reconnectait à l'instant.
  std::unique_lock<std::mutex> garde(verrou_);
  arret_ = true;
  do {
    // Released before the calls: the network thread needs verrou_ to set reseauFini_, and
    // callbacks take it too.
    garde.unlock();
    change_.notify_all();
    mosquitto_disconnect(mosq_);
    garde.lock();
  } while (!change_.wait_for(garde, 100ms, [this] { return reseauFini_; }));
  garde.unlock();
  reseau_.join();
}

void TLien::Reseau() {
  // Its destructor runs at each return from Reseau, so Arrete, which waits for reseauFini_, is
  // released whichever way the loop ends.
  struct TFin {
    TLien& l;
    ~TFin() {
      {
        std::lock_guard<std::mutex> garde(l.verrou_);
        l.reseauFini_ = true;
      }
      l.change_.notify_all();
    }
  } fin{*this};
  mosquitto_property* proprietes = nullptr;
  if (options_.paquetMax != 0)
    mosquitto_property_add_int32(&proprietes, MQTT_PROP_MAXIMUM_PACKET_SIZE, options_.paquetMax);
  if (options_.sessionGardee != 0)
    mosquitto_property_add_int32(&proprietes, MQTT_PROP_SESSION_EXPIRY_INTERVAL, options_.sessionGardee);
  // Les propriétés sont gardées par la bibliothèque pour chaque reprise.
  int code = mosquitto_connect_bind_v5(mosq_, adresse_.hote.c_str(), adresse_.port, kVeille, nullptr, proprietes);
  mosquitto_property_free_all(&proprietes);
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
    std::string raison = code == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno)) : mosquitto_strerror(code);
    if (code == MOSQ_ERR_TLS && !derniereErreur_.empty()) raison += " " + derniereErreur_;
    // Panne takes verrou_ itself and the mutex is not recursive, so the lock is dropped first.
    garde.unlock();
    if (evenements_.perdu) evenements_.perdu();
    Panne("courtier MQTT injoignable (" + raison + ")");
    garde.lock();
    if (change_.wait_for(garde, ecart, [this] { return arret_; })) return;
    garde.unlock();
    // The waits run 1, 2, 4, 8, 16, then 30 s (32 is cut); a reconnect call that succeeds brings
    // them back to 1 s.
    ecart = std::min<std::chrono::seconds>(ecart * 2, 30s);
    code = mosquitto_reconnect(mosq_);
    Tentative();
    if (code == MOSQ_ERR_SUCCESS) ecart = 1s;
  }
}

// The count goes up when a connect or reconnect call in Reseau returns, and again at each broker
// answer seen by Connexion. All waiters are woken, since change_ serves several different
// conditions.
void TLien::Tentative() {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    ++tentatives_;
  }
  change_.notify_all();
}

bool TLien::AttendsTentatives(uint64_t n, std::chrono::milliseconds echeance) {
  std::unique_lock<std::mutex> garde(verrou_);
  return change_.wait_for(garde, echeance, [&] { return tentatives_ >= n; });
}

void TLien::Connexion(int code) {
  Tentative();  // aussi celles que la boucle de la bibliothèque refait d'elle-même
  if (code != 0) {
    Panne(std::string("connexion au courtier MQTT refusée (") + mosquitto_connack_string(code) + ")");
    return;
  }
  bool revenu = false;
  {
    std::lock_guard<std::mutex> garde(verrou_);
    revenu = std::exchange(enPanne_, false);
  }
  if (evenements_.ouvert) evenements_.ouvert();
  if (revenu && evenements_.annonce) evenements_.annonce("Courtier MQTT joint de nouveau.");
}

// A requested disconnect (code 0) calls perdu but announces no outage. The perdu function must
// bear repeated calls, as Reseau also calls it after each failed try.
void TLien::Deconnexion(int code) {
  if (evenements_.perdu) evenements_.perdu();
  if (code != 0) Panne(std::string("courtier MQTT perdu (") + mosquitto_strerror(code) + ")");
}

void TLien::Panne(const std::string& raison) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    // The first outage sets enPanne_ and speaks; later ones stay silent until Connexion succeeds
    // and clears it.
    if (std::exchange(enPanne_, true)) return;
  }
  if (evenements_.annonce) evenements_.annonce(raison + options_.suitePanne);
}

}  // namespace mqtt
