/*
 * Produces the packets of the room's event stream by comparing the current state with what this
 * client was last sent. The first packet carries the full list and fills envoyes_; later ones hold
 * just the differences, and an empty packet tells the connection to wait for the next wake-up.
 */
#include "web/FluxSalle.h"

#include <chrono>
#include <vector>

#include "web/Postes.h"

namespace web {

TFluxSalle::TFluxSalle(const salle::TSalle& salle, std::atomic<std::size_t>& places)
    : salle_(salle), places_(places) {}

TFluxSalle::~TFluxSalle() { places_.fetch_sub(1); }

std::string TFluxSalle::Paquet() {
  // Les totaux lus avant les postes : un refus compté entre les deux revient au paquet suivant.
  const uint64_t postesRefuses = salle_.PostesRefuses(), sujetsRefuses = salle_.SujetsRefuses();
  const std::vector<salle::TVuePoste> postes = salle_.Postes();
  // One instant serves the whole packet, so its documents share the same time reference.
  const auto maintenant = std::chrono::steady_clock::now();
  std::string paquet;
  if (premier_) {
    premier_ = false;
    paquet = "retry: 3000\nevent: postes\ndata: {\"postes\":[";
    for (std::size_t k = 0; k < postes.size(); ++k) {
      if (k > 0) paquet += ',';
      paquet += JsonPoste(postes[k], maintenant);
      envoyes_[postes[k].nom] = {postes[k].generation, postes[k].compteurs};
    }
    paquet += "],";
    AjouteTotauxJson(paquet, postesRefuses, sujetsRefuses);
    paquet += "}\n\n";
    postesRefuses_ = postesRefuses;
    sujetsRefuses_ = sujetsRefuses;
    return paquet;
  }
  for (const salle::TVuePoste& poste : postes) {
    const auto p = envoyes_.find(poste.nom);
    // Both must match to skip a station. If its generation goes from 7 to 9 between two packets,
    // one event is sent, with the latest state.
    if (p != envoyes_.end() && p->second.generation == poste.generation && p->second.compteurs == poste.compteurs)
      continue;
    paquet += "event: poste\ndata: " + JsonPoste(poste, maintenant) + "\n\n";
    envoyes_[poste.nom] = {poste.generation, poste.compteurs};
  }
  if (postesRefuses != postesRefuses_ || sujetsRefuses != sujetsRefuses_) {
    paquet += "event: salle\ndata: {";
    AjouteTotauxJson(paquet, postesRefuses, sujetsRefuses);
    paquet += "}\n\n";
    postesRefuses_ = postesRefuses;
    sujetsRefuses_ = sujetsRefuses;
  }
  return paquet;
}

}  // namespace web
