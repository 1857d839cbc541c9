#include "enregistrement/Enregistreur.h"

namespace enregistrement {

void TEnregistreur::Decris(const monitor::TDescriptionVoies& description) {
  if (description.chargement == 0) return;  // aucune voie encore
  fil_.File().Ajoute(TDescriptionDatee{description, fil_.Reglages().horloge->Date()});
}

}  // namespace enregistrement
