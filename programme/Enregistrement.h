// L'enregistrement du programme : attaché au panneau (voies et relevés, dans le fil de la
// fenêtre), détaché avant de finir. Une panne se dit par `signale`, une fois, appelé dans le
// fil de la fenêtre au tic qui l'apprend : la fenêtre la montre hors du tic.
#pragma once

#include <functional>
#include <string>

#include "enregistrement/Enregistreur.h"
#include "monitor/Panneau.h"

namespace programme {

class TEnregistrement {
 public:
  TEnregistrement(monitor::TPanneau& panneau, enregistrement::TReglages reglages,
                  std::function<void(const std::string&)> signale);
  ~TEnregistrement();
  TEnregistrement(const TEnregistrement&) = delete;
  TEnregistrement& operator=(const TEnregistrement&) = delete;

  const std::string& Chemin() const { return enregistreur_.Chemin(); }
  enregistrement::TEnregistreur& Enregistreur() { return enregistreur_; }

 private:
  void Signale();

  monitor::TPanneau& panneau_;
  enregistrement::TEnregistreur enregistreur_;
  std::function<void(const std::string&)> signale_;
};

}  // namespace programme
