// La publication du programme sur un courtier MQTT : le poste (mqtt::TPoste) attaché au panneau
// comme l'enregistrement, qui lui donne la description des voies et chaque relevé, et à qui il
// rend les consignes reçues, au tic suivant, comme une frappe ou un clic. Détachée avant de finir.
#pragma once

#include <functional>
#include <string>

#include "enregistrement/Enregistreur.h"
#include "monitor/Panneau.h"
#include "mqtt/Poste.h"

namespace programme {

class TPublication {
 public:
  // Le panneau et l'enregistreur (ou nul) vivent plus longtemps que la publication.
  TPublication(monitor::TPanneau& panneau, mqtt::TParametres parametres,
               enregistrement::TEnregistreur* enregistreur, std::function<void(const std::string&)> signale,
               std::function<void(const std::string&)> journal);
  ~TPublication();
  TPublication(const TPublication&) = delete;
  TPublication& operator=(const TPublication&) = delete;

  mqtt::TPoste& Poste() { return poste_; }

 private:
  monitor::TPanneau& panneau_;
  mqtt::TPoste poste_;
};

}  // namespace programme
