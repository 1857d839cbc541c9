// Horloge des essais : celle du système, avancée à la demande. Une panne, sa reprise, la
// fenêtre d'une base occupée passent sans attendre.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "enregistrement/Horloge.h"

namespace essais {

class THorlogeEssai final : public enregistrement::THorloge {
 public:
  static std::shared_ptr<THorlogeEssai> Cree() { return std::make_shared<THorlogeEssai>(); }

  void Avance(std::chrono::nanoseconds duree) { avance_ += duree.count(); }
  std::chrono::steady_clock::time_point Maintenant() const override {
    return std::chrono::steady_clock::now() + std::chrono::nanoseconds(avance_.load());
  }
  std::chrono::system_clock::time_point Date() const override {
    return std::chrono::system_clock::now() +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(avance_.load()));
  }

 private:
  std::atomic<int64_t> avance_{0};
};

}  // namespace essais
