/*
 * Feeds the panel's descriptions and readings into a history from construction to destruction, and
 * starts the web server over that history when an address is first asked for.
 */
#include "programme/Courbes.h"

namespace programme {

TCourbes::TCourbes(monitor::TPanneau& panneau) : panneau_(panneau), serveur_(historique_) {
  panneau_.ObserveVoies([this](const releve::TDescriptionVoies& d) { historique_.Decris(d); });
  panneau_.ObserveReleves([this](const releve::TReleve& r) { historique_.Ajoute(r); });
}

TCourbes::~TCourbes() {
  panneau_.ObserveReleves({});
  panneau_.ObserveVoies({});
  serveur_.Arrete();
}

std::optional<std::string> TCourbes::Adresse(std::optional<uint16_t> port, bool partage) {
  // Already running: the port and sharing asked for now are not applied.
  if (serveur_.EnMarche()) return serveur_.Demarre();
  if (port) return serveur_.Demarre(*port, partage);
  // The fallback exists for the default port alone; a requested port that is taken gives nothing.
  if (std::optional<std::string> adresse = serveur_.Demarre(kPortParDefaut, partage)) return adresse;
  return serveur_.Demarre(0, partage);
}

}  // namespace programme
