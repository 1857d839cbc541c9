/*
 * Reads outputs back from the driver, to refresh the analog edits or to flip a binary output.
 * Driver functions are optional pointers, tested before the call.
 */
#include "monitor/Controles.h"

#include "common/Textes.h"

namespace monitor {

using common::TGenre;

void TabSAShow(const driver::TPilote& pilote, const TModeleVoies& modele, monitor::IFenetre& fenetre) {
  if (pilote.stdrsad == nullptr) return;
  for (int i = 0; i < 4; ++i) {
    // Un texte différent lève le changement de l'édition (écriture de son fichier).
    if (modele.Existe(TGenre::SA, i))
      fenetre.FixeTexteSA(i, common::TexteReelCourt(pilote.stdrsad(i)));
  }
}

std::optional<int32_t> BasculeSB(const driver::TPilote& pilote, const TModeleVoies& modele, int k) {
  // Checked before any driver call, so the driver never receives an index the model does not know.
  if (!modele.Existe(TGenre::SB, k)) return std::nullopt;
  if (pilote.stdrsb == nullptr || pilote.stdsb == nullptr) return std::nullopt;
  const int32_t nouveau = pilote.stdrsb(k) == 1 ? 0 : 1;
  pilote.stdsb(k, nouveau);
  return nouveau;
}

}  // namespace monitor
