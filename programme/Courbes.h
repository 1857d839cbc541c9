// Les courbes en direct d'une fenêtre : l'historique de ses tics, tenu dès le départ, et le
// serveur web, démarré à la demande (menu « Courbes dans le navigateur », option --web).
// Commun aux deux fenêtres ; tout se passe dans le fil de la fenêtre.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "historique/Historique.h"
#include "monitor/Panneau.h"
#include "web/Serveur.h"

namespace programme {

// Port essayé d'abord quand aucun n'est demandé ; pris, un port libre est choisi.
constexpr uint16_t kPortParDefaut = 8421;

class TCourbes {
 public:
  // Attache l'historique aux observateurs du panneau, qui doit vivre plus longtemps.
  explicit TCourbes(monitor::TPanneau& panneau);
  ~TCourbes();
  TCourbes(const TCourbes&) = delete;
  TCourbes& operator=(const TCourbes&) = delete;

  // Démarre le serveur s'il ne tourne pas (sur le port demandé, sinon kPortParDefaut ou un
  // port libre ; 127.0.0.1 seulement, sauf partage) ; l'adresse à ouvrir, avec son jeton, ou
  // rien quand le port demandé est pris.
  std::optional<std::string> Adresse(std::optional<uint16_t> port = std::nullopt, bool partage = false);

  // Base des marches enregistrées, servies avec les courbes (au prochain démarrage du serveur).
  void FixeEnregistrements(std::string base) { serveur_.FixeEnregistrements(std::move(base)); }

  const historique::THistorique& Historique() const { return historique_; }
  web::TServeur& Serveur() { return serveur_; }

 private:
  monitor::TPanneau& panneau_;
  historique::THistorique historique_;
  web::TServeur serveur_;
};

}  // namespace programme
