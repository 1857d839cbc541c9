/*
 * Passes messages from the thread that deposits them to the one that takes them, with one mutex
 * over the queue, the gaps and the counters. A reading (numero other than 0) added to a full queue
 * pushes out the oldest one, and Perd notes its place until Trous hands the gaps over. Other
 * messages ignore the bound and take the place of a waiting one on the same subject.
 */
#include "mqtt/File.h"

#include <algorithm>
#include <utility>

namespace mqtt {

void TFile::Ajoute(TMessage message) {
  // Read before the message is moved from. A replacement returns without a wake-up, since the
  // message it replaces had already sent one.
  const bool reveille = message.numero == 0;
  {
    std::lock_guard<std::mutex> garde(verrou_);
    if (message.numero == 0) {
      // État ou description : le dernier seul compte.
      const auto meme = std::find_if(file_.begin(), file_.end(),
                                     [&](const TMessage& m) { return m.numero == 0 && m.sujet == message.sujet; });
      if (meme != file_.end()) {
        *meme = std::move(message);
        return;
      }
    } else if (file_.size() >= capacite_) {
      const auto ancien = std::find_if(file_.begin(), file_.end(), [](const TMessage& m) { return m.numero != 0; });
      if (ancien == file_.end()) {
        Perd(message);  // pleine d'autres messages : ce relevé part, pas eux
        return;
      }
      Perd(*ancien);
      file_.erase(ancien);
    }
    file_.push_back(std::move(message));
  }
  if (reveille) arrive_.notify_one();
}

// Callers hold verrou_. Losing 5, 6 and 7 of one marche gives one gap 5 to 7, dated by 5; losing 9
// next opens another.
void TFile::Perd(const TMessage& releve) {
  ++perdus_;
  if (!trous_.empty() && trous_.back().marche == releve.marche && trous_.back().dernier + 1 == releve.numero) {
    trous_.back().dernier = releve.numero;
    return;
  }
  if (trous_.size() >= kTrousMax) trous_.erase(trous_.begin());
  trous_.push_back({releve.marche, releve.numero, releve.numero, releve.instant});
}

void TFile::Manque(const TMessage& releve) {
  if (releve.numero == 0) return;
  std::lock_guard<std::mutex> garde(verrou_);
  Perd(releve);
}

std::optional<TMessage> TFile::Prends(std::chrono::milliseconds attente) {
  std::unique_lock<std::mutex> garde(verrou_);
  // The condition is tested again when the time runs out, so a reading deposited without a wake-up
  // still comes out then. A stop wins over messages still queued.
  if (!arrive_.wait_for(garde, attente, [this] { return arret_ || !file_.empty(); }) || arret_) return std::nullopt;
  TMessage m = std::move(file_.front());
  file_.pop_front();
  return m;
}

void TFile::Remet(TMessage message) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    file_.push_front(std::move(message));
  }
  arrive_.notify_one();
}

void TFile::Arrete() {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    arret_ = true;
  }
  arrive_.notify_all();
}

std::vector<TTrou> TFile::Trous() {
  std::lock_guard<std::mutex> garde(verrou_);
  return std::exchange(trous_, {});
}

uint64_t TFile::Perdus() const {
  std::lock_guard<std::mutex> garde(verrou_);
  return perdus_;
}

std::size_t TFile::Taille() const {
  std::lock_guard<std::mutex> garde(verrou_);
  return file_.size();
}

}  // namespace mqtt
