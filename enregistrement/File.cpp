/*
 * Hands descriptions and readings from a producing thread to the writer thread, under one mutex.
 * The writer repeats Prends, its write, then Rends, which puts an unwritten batch back at the
 * front so arrival order holds. Each Rends also publishes a new bilan and wakes the callers
 * waiting in Vide and Attends.
 */
#include "enregistrement/File.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace enregistrement {

template <class D, class T, class B>
void TFileDe<D, T, B>::Ajoute(D description) {
  {
    std::lock_guard l(verrou_);
    file_.push_back(std::move(description));
    presse_ = true;  // la marche paraît dans la base sans attendre la période
  }
  reveil_.notify_all();
}

template <class D, class T, class B>
void TFileDe<D, T, B>::Ajoute(const T& tic) {
  std::lock_guard l(verrou_);
  file_.push_back(tic);
  // No wake-up here: readings wait for the period or for a description, so they gather into
  // batches.
  if (++ticsEnFile_ > ticsMax_) Borne();
}

template <class D, class T, class B>
void TFileDe<D, T, B>::Ajoute(T&& tic) {
  std::lock_guard l(verrou_);
  file_.push_back(std::move(tic));
  if (++ticsEnFile_ > ticsMax_) Borne();
}

// Pendant une panne, la file garde au plus ticsMax tics : les plus anciens partent.
template <class D, class T, class B>
void TFileDe<D, T, B>::Borne() {
  // Counted afresh because Rends puts a batch back without raising ticsEnFile_. With 5 readings
  // and ticsMax_ at 3, enTrop is 2: the two oldest go, while descriptions stay whatever their
  // number.
  std::size_t tics = 0;
  for (const TElementFile& e : file_) tics += std::holds_alternative<T>(e);
  std::size_t enTrop = tics > ticsMax_ ? tics - ticsMax_ : 0;
  perdus_ += enTrop;
  std::erase_if(file_, [&enTrop](const TElementFile& e) {
    if (enTrop == 0 || !std::holds_alternative<T>(e)) return false;
    --enTrop;
    return true;
  });
  ticsEnFile_ = std::min(tics, ticsMax_);
}

template <class D, class T, class B>
std::optional<std::string> TFileDe<D, T, B>::Message() {
  if (!messageEnAttente_.load(std::memory_order_acquire)) return std::nullopt;  // le cas de chaque tic
  std::lock_guard l(verrou_);
  messageEnAttente_ = false;
  return std::exchange(message_, std::nullopt);
}

template <class D, class T, class B>
void TFileDe<D, T, B>::Annonce(std::string message) {
  std::lock_guard l(verrou_);
  message_ = std::move(message);
  messageEnAttente_ = true;
}

template <class D, class T, class B>
std::size_t TFileDe<D, T, B>::PrendsPerdus() {
  std::lock_guard l(verrou_);
  return std::exchange(perdus_, 0);
}

template <class D, class T, class B>
void TFileDe<D, T, B>::Vide() {
  std::unique_lock l(verrou_);
  // A pass already begun has copied the older demandes_ into prises_, so its Rends leaves servies_
  // below demande and the wait continues until a later pass ends.
  const uint64_t demande = ++demandes_;
  presse_ = true;
  reveil_.notify_all();
  passe_.wait(l, [&] { return servies_ >= demande && ((file_.empty() && enCours_ == 0) || bilan_.panne); });
}

template <class D, class T, class B>
void TFileDe<D, T, B>::Arrete() {
  {
    std::lock_guard l(verrou_);
    arret_ = true;
  }
  reveil_.notify_all();
}

template <class D, class T, class B>
B TFileDe<D, T, B>::Bilan() const {
  std::lock_guard l(verrou_);
  return bilan_;
}

template <class D, class T, class B>
B TFileDe<D, T, B>::Attends(const std::function<bool(const B&)>& condition) {
  std::unique_lock l(verrou_);
  passe_.wait(l, [&] { return condition(bilan_); });
  return bilan_;
}

template <class D, class T, class B>
bool TFileDe<D, T, B>::Prends(std::vector<TElementFile>& lot, std::chrono::milliseconds periode) {
  std::unique_lock l(verrou_);
  // The flags are tested before sleeping, so a notify sent during a write is not lost; if the
  // period runs out, the batch may be empty.
  reveil_.wait_for(l, periode, [this] { return arret_ || presse_; });
  presse_ = false;
  prises_ = demandes_;
  // Deux tampons échangés : leur capacité reste, le tic n'alloue rien en régime établi.
  lot.clear();
  lot.swap(file_);
  ticsEnFile_ = 0;
  // Keeps Vide waiting while file_ is empty but the batch is not yet written.
  enCours_ = lot.size();
  return arret_;
}

template <class D, class T, class B>
void TFileDe<D, T, B>::Rends(std::vector<TElementFile>& lot, bool ecrit, B bilan) {
  {
    std::lock_guard l(verrou_);
    if (!ecrit) {
      // Remis en tête de la file, pour le prochain essai.
      file_.insert(file_.begin(), std::make_move_iterator(lot.begin()), std::make_move_iterator(lot.end()));
      // The returned readings are the oldest, so they are the first dropped.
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

template class TFileDe<TDescriptionDatee, releve::TReleve, TBilan>;
template class TFileDe<TDescriptionPoste, TRelevePoste, TBilanSalle>;

}  // namespace enregistrement
