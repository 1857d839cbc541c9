// Relais des réveils de l'historique vers les flux : le tic ne réveille que le fil du relais,
// qui réveille à son tour tous les flux en attente. Sur deux cœurs, dix fils réveillés par le
// tic lui-même le retiendraient le temps de leur passage (bench_web : 128 µs par tic au lieu de
// 37 µs, avec 10 clients).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "historique/Historique.h"

namespace web {

class TRelais {
 public:
  explicit TRelais(historique::THistorique& historique);  // son fil part aussitôt
  ~TRelais();  // ferme et attend son fil
  TRelais(const TRelais&) = delete;
  TRelais& operator=(const TRelais&) = delete;

  // Attend un relevé de numéro après `apres`, une autre marche que `marche`, la fermeture ou la
  // fin du délai ; vrai s'il y a du neuf.
  bool Attends(uint64_t apres, uint64_t marche, std::chrono::milliseconds delai);
  // Réveille tous les flux, pour de bon ; rend la main aussitôt.
  void Ferme();
  bool EstFerme() const { return ferme_; }

 private:
  void Relaie();
  bool Neuf(uint64_t apres, uint64_t marche) const { return dernier_ > apres || marche_ != marche; }

  historique::THistorique& historique_;
  std::atomic<bool> ferme_{false};
  std::mutex verrou_;
  std::condition_variable reveil_;
  uint64_t dernier_ = 0, marche_ = 0;  // vus dans l'historique au dernier réveil
  std::thread fil_;
};

}  // namespace web
