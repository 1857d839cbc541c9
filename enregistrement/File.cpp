#include "enregistrement/File.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace enregistrement {

void TFile::Ajoute(TDescriptionDatee description) {
  {
    std::lock_guard l(verrou_);
    file_.push_back(std::move(description));
    presse_ = true;  // la marche paraît dans la base sans attendre la période
  }
  reveil_.notify_all();
}

void TFile::Ajoute(const monitor::TReleve& releve) {
  std::lock_guard l(verrou_);
  file_.push_back(releve);
  if (++ticsEnFile_ > ticsMax_) Borne();
}

// Pendant une panne, la file garde au plus ticsMax tics : les plus anciens partent.
void TFile::Borne() {
  std::size_t tics = 0;
  for (const TElement& e : file_) tics += std::holds_alternative<monitor::TReleve>(e);
  std::size_t enTrop = tics > ticsMax_ ? tics - ticsMax_ : 0;
  perdus_ += enTrop;
  std::erase_if(file_, [&enTrop](const TElement& e) {
    if (enTrop == 0 || !std::holds_alternative<monitor::TReleve>(e)) return false;
    --enTrop;
    return true;
  });
  ticsEnFile_ = std::min(tics, ticsMax_);
}

std::optional<std::string> TFile::Message() {
  if (!messageEnAttente_.load(std::memory_order_acquire)) return std::nullopt;  // le cas de chaque tic
  std::lock_guard l(verrou_);
  messageEnAttente_ = false;
  return std::exchange(message_, std::nullopt);
}

void TFile::Annonce(std::string message) {
  std::lock_guard l(verrou_);
  message_ = std::move(message);
  messageEnAttente_ = true;
}

std::size_t TFile::PrendsPerdus() {
  std::lock_guard l(verrou_);
  return std::exchange(perdus_, 0);
}

void TFile::Vide() {
  std::unique_lock l(verrou_);
  const uint64_t demande = ++demandes_;
  presse_ = true;
  reveil_.notify_all();
  passe_.wait(l, [&] { return servies_ >= demande && ((file_.empty() && enCours_ == 0) || bilan_.panne); });
}

void TFile::Arrete() {
  {
    std::lock_guard l(verrou_);
    arret_ = true;
  }
  reveil_.notify_all();
}

TBilan TFile::Bilan() const {
  std::lock_guard l(verrou_);
  return bilan_;
}

TBilan TFile::Attends(const std::function<bool(const TBilan&)>& condition) {
  std::unique_lock l(verrou_);
  passe_.wait(l, [&] { return condition(bilan_); });
  return bilan_;
}

bool TFile::Prends(std::vector<TElement>& lot, std::chrono::milliseconds periode) {
  std::unique_lock l(verrou_);
  reveil_.wait_for(l, periode, [this] { return arret_ || presse_; });
  presse_ = false;
  prises_ = demandes_;
  // Deux tampons échangés : leur capacité reste, le tic n'alloue rien en régime établi.
  lot.clear();
  lot.swap(file_);
  ticsEnFile_ = 0;
  enCours_ = lot.size();
  return arret_;
}

void TFile::Rends(std::vector<TElement>& lot, bool ecrit, TBilan bilan) {
  {
    std::lock_guard l(verrou_);
    if (!ecrit) {
      // Remis en tête de la file, pour le prochain essai.
      file_.insert(file_.begin(), std::make_move_iterator(lot.begin()), std::make_move_iterator(lot.end()));
      Borne();
    }
    lot.clear();
    enCours_ = 0;
    servies_ = prises_;
    bilan.passages = bilan_.passages + 1;
    bilan_ = bilan;
  }
  passe_.notify_all();
}

}  // namespace enregistrement
