#include "web/Relais.h"

#include <limits>

namespace web {

TRelais::TRelais(historique::THistorique& historique) : historique_(historique) {
  const historique::TLot present = historique_.Copie(std::numeric_limits<uint64_t>::max(), 0);
  dernier_ = present.dernier;
  marche_ = present.marche;
  fil_ = std::thread([this] { Relaie(); });
}

TRelais::~TRelais() {
  Ferme();
  fil_.join();
}

void TRelais::Ferme() {
  ferme_ = true;
  historique_.Reveille();  // le fil du relais
  { std::lock_guard<std::mutex> garde(verrou_); }
  reveil_.notify_all();  // les flux
}

void TRelais::Relaie() {
  uint64_t dernier = dernier_, marche = marche_;  // seul ce fil les écrit
  while (!ferme_) {
    if (!historique_.Attends(dernier, marche, std::chrono::seconds(1), &ferme_)) continue;
    const historique::TLot lot = historique_.Copie(std::numeric_limits<uint64_t>::max(), 0);
    dernier = lot.dernier;
    marche = lot.marche;
    {
      std::lock_guard<std::mutex> garde(verrou_);
      dernier_ = dernier;
      marche_ = marche;
    }
    reveil_.notify_all();
  }
}

bool TRelais::Attends(uint64_t apres, uint64_t marche, std::chrono::milliseconds delai) {
  std::unique_lock<std::mutex> garde(verrou_);
  reveil_.wait_for(garde, delai, [&] { return Neuf(apres, marche) || ferme_; });
  return Neuf(apres, marche);
}

}  // namespace web
