// Le flux SSE de la salle (/api/salle/flux) : « event: postes » au départ (le document de
// /api/postes), puis « event: poste » pour chaque poste changé depuis le paquet précédent (son
// document, Postes.h) et « event: salle » quand les refus de la salle changent
// ({"postesRefuses":0,"sujetsRefuses":0}). Réveillé par le relais de la salle, il n'envoie que
// l'état le plus récent de chaque poste : des relevés proches n'en font qu'un sous la charge.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "salle/Salle.h"
#include "web/Flux.h"

namespace web {

class TFluxSalle : public TFluxSse {
 public:
  // `places` compte les flux servis : celui-ci y est déjà compté, et s'en retire à sa
  // destruction. La salle survit au serveur.
  TFluxSalle(const salle::TSalle& salle, std::atomic<std::size_t>& places);
  ~TFluxSalle() override;
  TFluxSalle(const TFluxSalle&) = delete;
  TFluxSalle& operator=(const TFluxSalle&) = delete;

  std::string Paquet() override;

 private:
  struct TEnvoye {
    uint64_t generation = 0;
    salle::TCompteurs compteurs;  // les refus comptés à l'arrivée ne changent pas la génération
  };
  const salle::TSalle& salle_;
  std::atomic<std::size_t>& places_;
  bool premier_ = true;
  std::map<std::string, TEnvoye> envoyes_;  // au plus postesMax postes
  uint64_t postesRefuses_ = 0, sujetsRefuses_ = 0;
};

}  // namespace web
