/*
 * Subscribes to three topic patterns under one prefix and passes well-formed messages to recu_ on
 * the network thread. Opening a connection subscribes again and notes the request's identifier;
 * the acknowledgement bearing it sets abonne_ and wakes AttendsAbonnement, and a loss clears it.
 */
#include "mqtt/Abonne.h"

#include <mosquitto.h>

#include <utility>

namespace mqtt {

namespace {

TOptionsLien Options() {
  TOptionsLien options;
  options.paquetMax = TAbonne::kPaquetMax;
  options.sessionGardee = TAbonne::kSession;
  options.suitePanne = " : la salle l'attend.";
  return options;
}

}  // namespace

TAbonne::TAbonne(TConnexion connexion, std::string prefixe, TRecu recu, std::function<void(const std::string&)> annonce)
    : prefixe_(std::move(prefixe)), recu_(std::move(recu)),
      lien_(connexion, Options(),
            {std::move(annonce), [this] { Ouvert(); }, [this] { abonne_ = false; }, {},
             [this](int mid) {
               {
                 std::lock_guard<std::mutex> garde(verrou_);
                 // The acknowledgement of an earlier request carries another identifier and must
                 // not count for the current one.
                 if (mid != midAbonnement_) return;
                 abonne_ = true;
               }
               change_.notify_all();
             },
             [this](const mosquitto_message& m) {
               if (m.topic == nullptr || m.payloadlen < 0) return;
               // The view points into the library's message, freed after this callback, so recu_
               // must copy what it keeps.
               recu_(m.topic, std::string_view(static_cast<const char*>(m.payload), static_cast<std::size_t>(m.payloadlen)));
             }}) {
  // Started last: callbacks may run at once and use the members built above.
  lien_.Demarre();
}

TAbonne::~TAbonne() { lien_.Arrete(); }

void TAbonne::Ouvert() {
  const std::string sujets[] = {prefixe_ + "/+/etat", prefixe_ + "/+/description", prefixe_ + "/+/releve"};
  char* tous[] = {const_cast<char*>(sujets[0].c_str()), const_cast<char*>(sujets[1].c_str()),
                  const_cast<char*>(sujets[2].c_str())};
  // Sous le verrou : l'accusé, venu du même fil plus tard, trouve son identifiant noté.
  std::lock_guard<std::mutex> garde(verrou_);
  mosquitto_subscribe_multiple(lien_.Mosquitto(), &midAbonnement_, 3, tous, 1, 0, nullptr);
}

bool TAbonne::AttendsAbonnement(std::chrono::milliseconds echeance) {
  std::unique_lock<std::mutex> garde(verrou_);
  return change_.wait_for(garde, echeance, [this] { return abonne_.load(); });
}

}  // namespace mqtt
