/*
 * Publishes queued messages and keeps a record of each one until the broker acknowledges it. The
 * sending thread waits for a connection and a free slot, then takes a live message from the queue
 * or, failing that, one reread from a gap. Network events announce the state, erase acknowledged
 * records and, on a loss or a new session, report the remaining ones to the queue as missing.
 * verrou_ guards enVol_ and arret_; change_ wakes the sender and the destructor.
 */
#include "mqtt/Client.h"

#include <mosquitto.h>

#include <chrono>
#include <deque>
#include <utility>

#include "releve/Messages.h"

namespace mqtt {

using releve::JsonReleve;
using releve::TSujets;
using releve::kConsigneMax;
using releve::kEnLigne;
using releve::kHorsLigne;

namespace {

using namespace std::chrono_literals;

constexpr int kQos = 1;

TOptionsLien Options(const TSujets& sujets) {
  TOptionsLien options;
  options.volonte = {sujets.etat, std::string(kHorsLigne)};
  return options;
}

}  // namespace

TClient::TClient(TConnexion c, TSujets sujets, TFile& file, TRappels rappels)
    : sujets_(std::move(sujets)), file_(file), rappels_(std::move(rappels)),
      lien_(c, Options(sujets_),
            {rappels_.annonce, [this] { Ouvert(); }, [this] { Perdu(); }, [this](int mid) { Accuse(mid); },
             {}, [this](const mosquitto_message& m) { Recoit(m); }}) {
  if (lien_.Mosquitto() == nullptr) return;
  lien_.Demarre();
  envoi_ = std::thread([this] { Envoie(); });
}

TClient::~TClient() {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    // Set under the lock so the sender cannot miss it between testing its condition and going to
    // sleep.
    arret_ = true;
  }
  change_.notify_all();
  if (envoi_.joinable()) envoi_.join();
  if (lien_.Mosquitto() == nullptr) return;
  if (connecte_ && Publie(MessageGarde(sujets_.etat, std::string(kHorsLigne)))) {
    // Le poste dit lui-même qu'il part, et attend l'accusé (borné) avant de couper.
    std::unique_lock<std::mutex> garde(verrou_);
    change_.wait_for(garde, 2s, [this] { return enVol_.empty() || !connecte_; });
  }
  lien_.Arrete();
}

bool TClient::Publie(const TMessage& m) {
  // Sous le verrou : l'accusé, venu du fil réseau, trouve le message déjà noté.
  std::lock_guard<std::mutex> garde(verrou_);
  int mid = 0;
  if (mosquitto_publish(lien_.Mosquitto(), &mid, m.sujet.c_str(), static_cast<int>(m.charge.size()), m.charge.data(), kQos,
                        m.garde) != MOSQ_ERR_SUCCESS)
    return false;
  // Only the run, number and instant are kept, which is what Manque receives if the
  // acknowledgement does not come.
  enVol_[mid] = TMessage{{}, {}, false, m.marche, m.numero, m.instant, std::nullopt};
  return true;
}

void TClient::PerdsEnVol() {
  for (const auto& [mid, m] : enVol_) file_.Manque(m);
  enVol_.clear();
}

void TClient::Ouvert() {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    // Une session neuve : ce qui attendait un accusé de la précédente sera relu.
    PerdsEnVol();
  }
  // Abonné avant « en ligne » : qui voit « en ligne » sait ses consignes entendues.
  if (rappels_.recu) mosquitto_subscribe(lien_.Mosquitto(), nullptr, sujets_.consignes.c_str(), kQos);
  // Called outside the block above because Publie takes verrou_ itself, and the mutex is not
  // recursive.
  Publie(MessageGarde(sujets_.etat, std::string(kEnLigne)));
  // Set after the state message is handed over, so a sender waiting for the connection wakes
  // behind it.
  connecte_ = true;
  change_.notify_all();
}

void TClient::Perdu() {
  connecte_ = false;
  {
    std::lock_guard<std::mutex> garde(verrou_);
    PerdsEnVol();
  }
  change_.notify_all();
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

void TClient::Envoie() {
  std::deque<TTrou> aRelire;
  std::vector<TMessage> relus;
  std::size_t suivant = 0;  // dans relus
  for (;;) {
    {
      std::unique_lock<std::mutex> garde(verrou_);
      // With 32 messages in flight the sender sleeps until an acknowledgement brings the count to
      // 31, or until it must stop.
      change_.wait(garde, [this] { return arret_ || (connecte_ && enVol_.size() < kEnVol); });
      if (arret_) return;
    }
    for (const TTrou& t : file_.Trous()) aRelire.push_back(t);
    const bool rejeu = suivant < relus.size() || !aRelire.empty();
    // Pending replay makes this a poll without waiting, so a live message still goes first but an
    // empty queue does not slow the rereading.
    std::optional<TMessage> m = file_.Prends(rejeu ? 0ms : kCadence);
    bool relu = false;
    if (!m && rejeu) {
      if (suivant == relus.size()) {
        relus.clear();
        suivant = 0;
        // relis advances the front gap in place: 150 readings come as batches of 64, 64 and 22. A
        // false return or an empty batch drops the gap, yet whatever was put in relus is still
        // sent.
        if (!rappels_.relis || !rappels_.relis(aRelire.front(), kLot, relus) || relus.empty()) aRelire.pop_front();
      }
      if (suivant < relus.size()) m = std::move(relus[suivant++]), relu = true;
    }
    if (!m) continue;
    // Once turned into text the reading is cleared, so a message put back by Remet is not
    // serialised twice.
    if (m->releve) m->charge = JsonReleve(*m->releve, m->marche, m->numero), m->releve.reset();
    if (!Publie(*m)) {
      file_.Remet(std::move(*m));  // pas de connexion : il repart en tête à la prochaine
      continue;
    }
    if (relu) ++rejoues_;
  }
}

}  // namespace mqtt
