/*
 * Runs one thread that waits until its source, a live history or a room, moves past the position
 * last seen, then calls the wake-up callback. Each constructor picks one source and its matching
 * loop; the destructor sets the stop flag, rouses the source and joins the thread.
 */
#include "web/Relais.h"

#include <chrono>
#include <limits>

namespace web {

TRelais::TRelais(historique::THistorique& historique, std::function<void()> reveil)
    : historique_(&historique), reveil_(std::move(reveil)) {
  // Position read before the thread starts: a reading added while it starts already counts as new.
  const historique::TLot present = historique_->Copie(std::numeric_limits<uint64_t>::max(), 0);
  fil_ = std::thread([this, present] { Relaie(present.dernier, present.marche); });
}

TRelais::TRelais(salle::TSalle& salle, std::function<void()> reveil) : salle_(&salle), reveil_(std::move(reveil)) {
  const uint64_t present = salle_->Generation();
  fil_ = std::thread([this, present] { RelaieSalle(present); });
}

TRelais::~TRelais() {
  // The flag goes up before the source is roused, so a woken wait finds it set.
  ferme_ = true;
  if (historique_ != nullptr) historique_->Reveille();
  if (salle_ != nullptr) salle_->Reveille();
  fil_.join();
}

void TRelais::Relaie(uint64_t dernier, uint64_t marche) {
  while (!ferme_) {
    // Nothing new within a second: loop again, which also rechecks the flag.
    if (!historique_->Attends(dernier, marche, std::chrono::seconds(1), &ferme_)) continue;
    const historique::TLot lot = historique_->Copie(std::numeric_limits<uint64_t>::max(), 0);
    dernier = lot.dernier;
    marche = lot.marche;
    if (!ferme_) reveil_();
  }
}

void TRelais::RelaieSalle(uint64_t generation) {
  while (!ferme_) {
    const uint64_t neuve = salle_->Attends(generation, std::chrono::seconds(1), &ferme_);
    if (neuve == generation) continue;
    generation = neuve;
    if (!ferme_) reveil_();
  }
}

}  // namespace web
