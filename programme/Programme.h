// Le programme assemblé une fois, sous les fenêtres : le panneau et son modèle, les courbes
// dans le navigateur, l'enregistrement de chaque marche, le chargement du départ et une voie
// pour les pannes. Une fenêtre le tient, lui passe ses événements (par le panneau) et montre ce
// qu'il lui dit ; un programme sans fenêtre s'assemble de même sur une fenêtre qui ne montre
// rien. Tout se passe dans le fil de la fenêtre.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "monitor/Fenetre.h"
#include "monitor/Panneau.h"
#include "programme/Courbes.h"
#include "programme/Enregistrement.h"
#include "programme/Options.h"
#include "programme/Publication.h"

namespace programme {

// Montre un message de panne hors du tic : appelé dans le fil de la fenêtre, qui le poste à sa
// propre boucle (boîte d'erreur) et revient aussitôt.
using TMontrePanne = std::function<void(const std::string& message)>;

class TProgramme {
 public:
  // La fenêtre vit plus longtemps que le programme.
  TProgramme(monitor::IFenetre& fenetre, TMontrePanne montrePanne);
  ~TProgramme();
  TProgramme(const TProgramme&) = delete;
  TProgramme& operator=(const TProgramme&) = delete;

  // Options lues par LitLigne (chemins absolus) : partage des courbes, enregistrement.
  void Configure(const TOptions& options);
  // Une fois la fenêtre montrée : --web (adresse sur la sortie standard, ou la panne), puis le
  // pilote de la ligne de commande.
  void Demarre(const TOptions& options);

  monitor::TPanneau& Panneau() { return panneau_; }
  TCourbes& Courbes() { return *courbes_; }

  // Pilote chargé comme s'il était choisi au dialogue d'ouverture (chemin rendu absolu), la
  // suite du chargement inchangée.
  void ChargeAuDepart(const std::string& chemin);

  // Courbes dans le navigateur : démarre le serveur au besoin (port demandé, sinon celui par
  // défaut ou un libre) ; l'adresse avec son jeton, ou rien si le port est pris.
  std::optional<std::string> DemarreCourbes(std::optional<uint16_t> port = std::nullopt);
  // L'adresse d'une vue de la page à ouvrir (menu du clic droit) ; rien quand le serveur ne
  // démarre pas, la boîte d'erreur déjà montrée.
  std::optional<std::string> AdresseAOuvrir(std::string_view ancre);
  void FixePartage(bool partage) { partage_ = partage; }

  // Chaque marche enregistrée selon ces réglages ; une panne passe par Panne.
  void Enregistre(enregistrement::TReglages reglages);
  TEnregistrement* Enregistrement() { return enregistrement_.get(); }

  // Poste sur le courtier MQTT (après Enregistre : la marche publiée est celle enregistrée) ;
  // des identifiants refusés passent par Panne, et le poste ne démarre pas.
  void Publie(const mqtt::TReglages& reglages);
  mqtt::TPoste* Poste() { return publication_ ? &publication_->Poste() : nullptr; }

  // La voie des pannes : une ligne sur la sortie d'erreur, et la boîte montrée hors du tic.
  void Panne(const std::string& message);
  // Une ligne sur la sortie d'erreur seulement.
  static void Note(const std::string& message);

 private:
  monitor::IFenetre& fenetre_;
  TMontrePanne montrePanne_;
  monitor::TPanneau panneau_;
  std::unique_ptr<TCourbes> courbes_;  // après le panneau : détaché avant lui
  std::unique_ptr<TEnregistrement> enregistrement_;  // de même
  std::optional<mqtt::TReglages> mqtt_;
  std::unique_ptr<TPublication> publication_;  // après l'enregistrement, qu'il relit : fini avant lui
  bool partage_ = false;
};

}  // namespace programme
