/*
 * Keeps numbered readings in a ring guarded by one mutex and hands out copies of consecutive runs.
 * Ajoute and Decris change the state under verrou_, then wake the readers that Attends holds on
 * nouveau_; those readers then call Copie with the last number they have. The place of the oldest
 * entry is not stored but derived from suivante_ and taille_, so these two must change under the
 * same lock.
 */
#include "historique/Historique.h"

#include <algorithm>

namespace historique {

// A capacity of 0 becomes 1: Ajoute writes to a slot and takes a modulo by the size.
THistorique::THistorique(std::size_t capacite) : anneau_(std::max<std::size_t>(capacite, 1)) {}

void THistorique::Ajoute(const releve::TReleve& releve) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    TEntree& entree = anneau_[suivante_];
    entree.numero = ++dernier_;
    entree.releve = releve;
    suivante_ = (suivante_ + 1) % anneau_.size();
    taille_ = std::min(taille_ + 1, anneau_.size());
  }
  nouveau_.notify_all();  // hors verrou : les lecteurs réveillés le trouvent libre
}

void THistorique::Decris(const releve::TDescriptionVoies& description) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    // The test on 0 lets the first description open a run even if its loading number equals the
    // default one.
    if (marche_ == 0 || description.chargement != description_.chargement) {
      ++marche_;
      taille_ = 0;
    }
    description_ = description;
  }
  nouveau_.notify_all();
}

releve::TDescriptionVoies THistorique::Description() const {
  std::lock_guard<std::mutex> garde(verrou_);
  return description_;
}

uint64_t THistorique::Marche() const {
  std::lock_guard<std::mutex> garde(verrou_);
  return marche_;
}

std::size_t THistorique::Taille() const {
  std::lock_guard<std::mutex> garde(verrou_);
  return taille_;
}

TLot THistorique::Copie(uint64_t apres, std::size_t maximum, bool avecDescription) const {
  std::lock_guard<std::mutex> garde(verrou_);
  return CopieSousVerrou(apres, maximum, avecDescription);
}

TLot THistorique::Dernier(bool avecDescription) const {
  std::lock_guard<std::mutex> garde(verrou_);
  return CopieSousVerrou(dernier_ == 0 ? 0 : dernier_ - 1, 1, avecDescription);
}

TLot THistorique::CopieSousVerrou(uint64_t apres, std::size_t maximum, bool avecDescription) const {
  TLot lot;
  lot.marche = marche_;
  lot.dernier = dernier_;
  if (avecDescription) lot.description = description_;
  // Past this test apres < dernier_, so apres + 1 cannot overflow.
  if (taille_ == 0 || apres >= dernier_) return lot;
  const uint64_t premier = dernier_ - taille_ + 1;
  const uint64_t depuis = std::max(apres + 1, premier);
  const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(dernier_ - depuis + 1, maximum));
  lot.entrees.reserve(n);
  // La plus ancienne est à suivante_ - taille_ (modulo la capacité) ; `depuis` la suit.
  const std::size_t capacite = anneau_.size();
  // Capacity 5, dernier_ 12, taille_ 5, suivante_ 2: premier is 8. With apres 9, depuis is 10 and
  // place (2 + 5 - 5 + 2) % 5 = 4. Adding capacite first keeps the unsigned subtraction from
  // wrapping.
  std::size_t place = (suivante_ + capacite - taille_ + static_cast<std::size_t>(depuis - premier)) % capacite;
  for (std::size_t k = 0; k < n; ++k) {
    lot.entrees.push_back(anneau_[place]);
    place = place + 1 == capacite ? 0 : place + 1;
  }
  return lot;
}

bool THistorique::Attends(uint64_t apres, uint64_t marche, std::chrono::milliseconds delai,
                          const std::atomic<bool>* arret) const {
  std::unique_lock<std::mutex> garde(verrou_);
  nouveau_.wait_for(garde, delai, [&] { return Neuf(apres, marche) || (arret != nullptr && *arret); });
  // Evaluated again because the wait also ends on arret or on the delay, which alone give false.
  return Neuf(apres, marche);
}

void THistorique::Reveille() {
  // Le verrou pris puis rendu : un lecteur qui testait le drapeau est déjà en attente.
  { std::lock_guard<std::mutex> garde(verrou_); }
  nouveau_.notify_all();
}

}  // namespace historique
