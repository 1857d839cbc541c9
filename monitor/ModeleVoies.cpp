/*
 * Applies a load's discovery to the channel table, answers lookups on it and holds the analogue
 * output setpoints, reporting whether a new text differs so that callers can act on real changes
 * only.
 */
#include "monitor/ModeleVoies.h"

namespace monitor {

using common::TGenre;

TModeleVoies::TModeleVoies() {
  for (int k = 0; k < 4; ++k) consignes_[k] = kConsignesDepart[k];
}

bool TModeleVoies::FixeConsigne(int k, const std::string& texte) {
  if (k < 0 || k >= 4 || consignes_[k] == texte) return false;
  consignes_[k] = texte;
  return true;
}

void TModeleVoies::Place(const driver::TDecouverte& decouverte) {
  detail_ = decouverte.detail;
  for (int g = 0; g < 4; ++g) {
    if (!decouverte.voies[g]) continue;
    // The name is left alone, and a list that is present but empty still clears the whole kind.
    for (TVoieModele& voie : voies_[g]) voie.existe = false;
    for (const driver::TVoieDecouverte& trouvee : *decouverte.voies[g]) {
      TVoieModele& voie = voies_[g].at(trouvee.indice);
      voie.existe = true;
      voie.nom = trouvee.nom;
    }
  }
}

bool TModeleVoies::Existe(TGenre genre, int i) const {
  return i >= 0 && i < common::NbPlaces(genre) && voies_[static_cast<int>(genre)][i].existe;
}

const std::string& TModeleVoies::Nom(TGenre genre, int i) const {
  return voies_[static_cast<int>(genre)].at(i).nom;
}

}  // namespace monitor
