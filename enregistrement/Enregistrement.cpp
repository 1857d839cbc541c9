/*
 * Ties a panel's observers to the recorder: each channel description or reading is queued, then
 * any pending message is handed to the callback within the same call.
 */
#include "enregistrement/Enregistrement.h"

namespace enregistrement {

TEnregistrement::TEnregistrement(monitor::TPanneau& panneau, TReglages reglages,
                                 std::function<void(const std::string&)> signale)
    : panneau_(panneau), enregistreur_(std::move(reglages)), signale_(std::move(signale)) {
  panneau_.ObserveVoies(
      [this](const monitor::TDescriptionVoies& d) {
        enregistreur_.Decris(d);
        Signale();
      },
      this);
  panneau_.ObserveReleves(
      [this](const monitor::TReleve& r) {
        enregistreur_.Ajoute(r);
        Signale();
      },
      this);
}

TEnregistrement::~TEnregistrement() {
  // Both observers capture this, so they are replaced by empty ones before the members they use
  // are destroyed.
  panneau_.ObserveReleves({}, this);
  panneau_.ObserveVoies({}, this);
}

void TEnregistrement::Signale() {
  if (std::optional<std::string> message = enregistreur_.Message(); message && signale_) signale_(*message);
}

}  // namespace enregistrement
