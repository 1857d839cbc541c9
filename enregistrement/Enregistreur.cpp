/*
 * Stamps a channel description with the clock's date and queues it, unless its chargement is 0.
 */
#include "enregistrement/Enregistreur.h"

namespace enregistrement {

void TEnregistreur::Decris(const releve::TDescriptionVoies& description) {
  if (description.chargement == 0) return;  // aucune voie encore
  fil_.File().Ajoute(TDescriptionDatee{description, fil_.Reglages().horloge->Date()});
}

}  // namespace enregistrement
