// Rétention : au-delà de la taille permise, les marches les plus anciennes partent, une à une,
// chacune dans sa transaction ; jamais une marche en cours, ni celle du programme ni celle d'un
// autre (une marche de la salle est en cours tant que ses commits la revoient). Vérifiée au plus
// une fois par période, et dès que la base est rouverte.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "enregistrement/Horloge.h"

namespace enregistrement {

class TBase;

class TRetention {
 public:
  TRetention(int64_t tailleMax, std::chrono::milliseconds periode, std::shared_ptr<const THorloge> horloge)
      : tailleMax_(tailleMax), periode_(periode), horloge_(std::move(horloge)) {}

  bool Due() const { return horloge_->Maintenant() >= prochaine_; }
  void Rouverte() { prochaine_ = {}; }
  // Lève TErreurSqlite ; `marche` : celle du programme.
  void Passe(TBase& base, int64_t marche);

 private:
  const int64_t tailleMax_;
  const std::chrono::milliseconds periode_;
  const std::shared_ptr<const THorloge> horloge_;
  std::chrono::steady_clock::time_point prochaine_{};
};

}  // namespace enregistrement
