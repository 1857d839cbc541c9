// Un flux SSE (/api/flux) : les événements d'un client, paquet par paquet, copiés sous le
// verrou de l'historique et formés hors de lui. « event: voies » au départ et à chaque nouvelle
// marche, puis un événement par relevé, son numéro en « id: » (format dans Documents.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "historique/Historique.h"

namespace web {

class TFlux {
 public:
  // Le premier relevé envoyé sera celui qui suit `apres`. `places` compte les flux servis :
  // celui-ci y est déjà compté, et s'en retire à sa destruction.
  TFlux(const historique::THistorique& historique, uint64_t apres, std::atomic<std::size_t>& places);
  ~TFlux();
  TFlux(const TFlux&) = delete;
  TFlux& operator=(const TFlux&) = delete;

  // Prochain paquet à écrire, sans attendre ; vide quand il n'y a rien de neuf.
  std::string Paquet();

 private:
  const historique::THistorique& historique_;
  std::atomic<std::size_t>& places_;
  uint64_t apres_;      // dernier relevé envoyé (ou point de départ)
  uint64_t marche_ = 0; // marche décrite au client
  bool decrit_ = false; // la première description est partie
};

}  // namespace web
