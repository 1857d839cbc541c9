// Un flux SSE (/api/flux, /api/postes/NOM/flux) : les événements d'un client, paquet par
// paquet, copiés sous le verrou de l'historique et formés hors de lui. « event: voies » au
// départ et à chaque nouvelle marche, puis un événement par relevé, son numéro en « id: »
// (format dans Documents.h). Le flux tient l'historique : celui d'un poste vit tant qu'il est
// suivi.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "historique/Historique.h"

namespace web {

// Un flux SSE qu'une connexion sert : réveillée, elle demande le paquet suivant.
class TFluxSse {
 public:
  virtual ~TFluxSse() = default;
  // Prochain paquet à écrire, sans attendre ; vide quand il n'y a rien de neuf.
  virtual std::string Paquet() = 0;
};

class TFlux : public TFluxSse {
 public:
  // Le premier relevé envoyé sera celui qui suit `apres`. `places` compte les flux servis :
  // celui-ci y est déjà compté, et s'en retire à sa destruction.
  TFlux(std::shared_ptr<const historique::THistorique> historique, uint64_t apres, std::atomic<std::size_t>& places);
  ~TFlux() override;
  TFlux(const TFlux&) = delete;
  TFlux& operator=(const TFlux&) = delete;

  std::string Paquet() override;

 private:
  const std::shared_ptr<const historique::THistorique> historique_;
  std::atomic<std::size_t>& places_;
  uint64_t apres_;      // dernier relevé envoyé (ou point de départ)
  uint64_t marche_ = 0; // marche décrite au client
  bool decrit_ = false; // la première description est partie
};

}  // namespace web
