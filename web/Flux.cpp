#include "web/Flux.h"

#include "web/Documents.h"

#include <utility>

namespace web {

namespace {

constexpr std::size_t kParPaquet = 256;  // relevés copiés d'un coup sous le verrou

}  // namespace

TFlux::TFlux(std::shared_ptr<const historique::THistorique> historique, uint64_t apres,
             std::atomic<std::size_t>& places)
    : historique_(std::move(historique)), places_(places), apres_(apres) {}

TFlux::~TFlux() { places_.fetch_sub(1); }

std::string TFlux::Paquet() {
  historique::TLot lot = historique_->Copie(apres_, kParPaquet);
  std::string paquet;
  if (!decrit_ || lot.marche != marche_) {
    // Premier envoi ou nouvelle marche : sa description, puis ses relevés, copiés ensemble.
    lot = historique_->Copie(apres_, kParPaquet, true);
    if (!decrit_) paquet = "retry: 3000\n";  // délai de reconnexion du navigateur
    decrit_ = true;
    marche_ = lot.marche;
    paquet += "event: voies\ndata: " + JsonVoies(*lot.description, lot.marche, historique_->Capacite(), {}) + "\n\n";
  }
  for (const historique::TEntree& entree : lot.entrees) {
    paquet += "id: " + std::to_string(entree.numero) + "\ndata: " + JsonReleve(entree) + "\n\n";
    apres_ = entree.numero;
  }
  return paquet;
}

}  // namespace web
