// Un flux SSE (/api/flux) : les événements d'un client, paquet par paquet, hors de tout verrou.
// « event: voies » au départ et à chaque nouvelle marche, puis un événement par relevé, son
// numéro en « id: » (format des documents dans Documents.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "historique/Historique.h"
#include "web/Relais.h"

namespace web {

class TFlux {
 public:
  // Le premier relevé envoyé sera celui qui suit `apres`.
  TFlux(const historique::THistorique& historique, TRelais& relais, uint64_t apres);

  // Prochain paquet à écrire. Sans rien de neuf, attend un tic, une marche ou la fermeture du
  // relais, en demandant chaque seconde si le client est `present` ; au bout de 15 s, un
  // commentaire de veille. Vide : du neuf est arrivé, redemander. Rien : le flux est fini.
  std::optional<std::string> Paquet(const std::function<bool()>& present);

 private:
  const historique::THistorique& historique_;
  TRelais& relais_;
  uint64_t apres_;      // dernier relevé envoyé (ou point de départ)
  uint64_t marche_ = 0; // marche décrite au client
  bool decrit_ = false; // la première description est partie
};

}  // namespace web
