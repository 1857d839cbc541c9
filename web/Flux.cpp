#include "web/Flux.h"

#include <chrono>

#include "web/Documents.h"

namespace web {

namespace {

constexpr std::size_t kParPaquet = 256;             // relevés copiés d'un coup sous le verrou
constexpr auto kVeille = std::chrono::seconds(15);  // commentaire envoyé à un flux sans tic
constexpr auto kTranche = std::chrono::seconds(1);  // un flux sans tic regarde si son client est là

}  // namespace

TFlux::TFlux(const historique::THistorique& historique, TRelais& relais, uint64_t apres)
    : historique_(historique), relais_(relais), apres_(apres) {}

std::optional<std::string> TFlux::Paquet(const std::function<bool()>& present) {
  if (relais_.EstFerme()) return std::nullopt;
  historique::TLot lot = historique_.Copie(apres_, kParPaquet);
  std::string paquet;
  if (!decrit_ || lot.marche != marche_) {
    // Premier envoi ou nouvelle marche : sa description, puis ses relevés, copiés ensemble.
    lot = historique_.Copie(apres_, kParPaquet, true);
    if (!decrit_) paquet = "retry: 3000\n";  // délai de reconnexion du navigateur
    decrit_ = true;
    marche_ = lot.marche;
    paquet += "event: voies\ndata: " + JsonVoies(*lot.description, lot.marche, historique_.Capacite(), {}) + "\n\n";
  }
  for (const historique::TEntree& entree : lot.entrees) {
    paquet += "id: " + std::to_string(entree.numero) + "\ndata: " + JsonReleve(entree) + "\n\n";
    apres_ = entree.numero;
  }
  if (!paquet.empty()) return paquet;

  // Rien de neuf : attente par tranches, pour qu'un client parti rende sa place sans attendre
  // de tic (sous Windows, sa fermeture n'est vue qu'ainsi).
  const auto veille = std::chrono::steady_clock::now() + kVeille;
  while (!relais_.Attends(apres_, marche_, kTranche)) {
    if (relais_.EstFerme() || !present()) return std::nullopt;
    if (std::chrono::steady_clock::now() >= veille) return ": veille\n\n";
  }
  return relais_.EstFerme() ? std::nullopt : std::optional<std::string>(std::string());
}

}  // namespace web
