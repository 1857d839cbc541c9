/*
 * Ties the MQTT station to the panel for the lifetime of one object: the panel's channel
 * descriptions and readings go to the station, and setpoints come back through the two lambdas
 * handed to it.
 */
#include "programme/Publication.h"

#include <utility>

namespace programme {

TPublication::TPublication(monitor::TPanneau& panneau, mqtt::TParametres parametres,
                           enregistrement::TEnregistreur* enregistreur,
                           std::function<void(const std::string&)> signale,
                           std::function<void(const std::string&)> journal)
    : panneau_(panneau),
      poste_(std::move(parametres), enregistreur,
             {[&panneau](int k, const std::string& texte) { return panneau.ConsigneSA(k, texte); },
              [&panneau](int k, int32_t etat) { return panneau.ConsigneSB(k, etat); }},
             std::move(signale), std::move(journal)) {
  panneau_.ObserveVoies([this](const releve::TDescriptionVoies& d) { poste_.Decrit(d); }, this);
  panneau_.ObserveReleves([this](const releve::TReleve& r) { poste_.Releve(r); }, this);
  panneau_.AvantTic([this] { poste_.AvantTic(); });
}

TPublication::~TPublication() {
  // Detaching happens in the destructor body because poste_ is destroyed right after it; a hook
  // left in place would then call a dead station.
  panneau_.AvantTic({});
  panneau_.ObserveReleves({}, this);
  panneau_.ObserveVoies({}, this);
}

}  // namespace programme
