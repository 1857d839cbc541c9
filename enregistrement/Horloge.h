// L'heure que l'enregistrement consulte : les délais (reprise après une panne, base tenue par
// un autre programme, rétention) et la date d'une marche (son début, « en cours » tant qu'elle
// est revue). Le programme prend celle du système ; les essais avancent la leur au lieu
// d'attendre.
#pragma once

#include <chrono>
#include <memory>

namespace enregistrement {

class THorloge {
 public:
  virtual ~THorloge() = default;
  virtual std::chrono::steady_clock::time_point Maintenant() const = 0;  // délais
  virtual std::chrono::system_clock::time_point Date() const = 0;        // dates écrites
};

std::shared_ptr<const THorloge> HorlogeSysteme();

}  // namespace enregistrement
