/*
 * Passes each description and reading from the panel to the recorder, then checks at once whether
 * the recorder has a message to report. Attachment lasts exactly as long as the object.
 */
#include "programme/Enregistrement.h"

namespace programme {

TEnregistrement::TEnregistrement(monitor::TPanneau& panneau, enregistrement::TReglages reglages,
                                 std::function<void(const std::string&)> signale)
    : panneau_(panneau), enregistreur_(std::move(reglages)), signale_(std::move(signale)) {
  // The key `this` is the one the destructor gives with an empty function to detach.
  panneau_.ObserveVoies(
      [this](const releve::TDescriptionVoies& d) {
        enregistreur_.Decris(d);
        Signale();
      },
      this);
  panneau_.ObserveReleves(
      [this](const releve::TReleve& r) {
        enregistreur_.Ajoute(r);
        Signale();
      },
      this);
}

TEnregistrement::~TEnregistrement() {
  panneau_.ObserveReleves({}, this);
  panneau_.ObserveVoies({}, this);
}

void TEnregistrement::Signale() {
  if (std::optional<std::string> message = enregistreur_.Message(); message && signale_) signale_(*message);
}

}  // namespace programme
