// Serveur web de Lumo : les courbes en direct dans un navigateur, lecture seule.
//
// Emploi depuis une fenêtre (Qt ou Win32), dans son fil :
//   historique::THistorique historique;        // vit aussi longtemps que le serveur
//   panneau.ObserveVoies([&](const releve::TDescriptionVoies& d) { historique.Decris(d); });
//   panneau.ObserveReleves([&](const releve::TReleve& r) { historique.Ajoute(r); });
//   web::TServeur serveur(historique);
//   if (std::optional<std::string> adresse = serveur.Demarre(port, partage))
//     …  // ouvrir *adresse dans le navigateur : « http://127.0.0.1:PORT/?jeton=… »
//   serveur.Arrete();                          // ou à la destruction
// Les observateurs peuvent être attachés dès le départ et rester attachés serveur arrêté :
// l'historique se remplit quand même, et la page montre l'heure écoulée dès son ouverture.
// Attaché après un chargement, ObserveVoies reçoit aussitôt les voies en vigueur. L'historique
// doit survivre au serveur et aux observateurs (déclaré avant eux, ou observateurs détachés).
//
// Mode salle (lumo-salle, sans fenêtre) : le serveur construit sur une salle::TSalle, qui lui
// survit, sert la page « Salle » et les routes de ses postes (Routes.h) au lieu de la vue en
// direct ; un seul relais attend la génération de la salle pour tous les postes.
//   salle::TSalle salle(reglages, observateur);   // nourrie par l'abonné MQTT
//   web::TServeur serveur(salle);
//   serveur.FixeEnregistrements(base);            // les marches de la salle, s'il y en a
//   serveur.Demarre(port, partage);
//
// Routes et réponses : Routes.h ; bornes : Limites.h.
//
// Fils : un seul fil sert toutes les connexions (Asio, rien de bloquant : Connexion.h), et
// n'attend jamais un client ni SQLite : les marches enregistrées se lisent dans des fils de
// lecture (Lectures.h), qui lui rendent leurs réponses. Le tic ne fait qu'ajouter à l'historique et réveiller le relais
// (Relais.h), qui prévient le fil du serveur ; celui-ci copie sous le verrou de l'historique et
// écrit hors de lui. Le fil de la fenêtre ne touche que Demarre et Arrete, qui rendent la main
// aussitôt, quoi que fassent les clients.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "historique/Historique.h"
#include "salle/Salle.h"
#include "web/Limites.h"

namespace web {

class TServeur {
 public:
  explicit TServeur(historique::THistorique& historique, TLimites limites = {});
  explicit TServeur(salle::TSalle& salle, TLimites limites = {});  // mode salle
  ~TServeur();
  TServeur(const TServeur&) = delete;
  TServeur& operator=(const TServeur&) = delete;

  // Écoute sur 127.0.0.1 (toutes les interfaces si `partage`) ; port 0 : un port libre choisi
  // par le système. Rend l'adresse à ouvrir, avec un jeton neuf, ou rien si le port est pris.
  // Déjà en marche : rend l'adresse en cours.
  std::optional<std::string> Demarre(int port = 0, bool partage = false);
  // Ferme l'écoute et toutes les connexions, et attend le fil du serveur, qui n'attend jamais
  // un client : le port est libre au retour.
  void Arrete();

  // Base des marches enregistrées que servent les routes /api/marches… ; prise au prochain
  // démarrage.
  void FixeEnregistrements(std::string base) { enregistrements_ = std::move(base); }

  bool EnMarche() const { return etat_ != nullptr; }
  int Port() const;
  std::string Jeton() const;
  std::size_t ClientsFlux() const;  // flux SSE servis en ce moment
  std::size_t ConnexionsMax() const;  // connexions permises, après la part des descripteurs

 private:
  struct TEtat;  // contexte Asio, écoute, connexions, relais

  historique::THistorique* historique_ = nullptr;  // l'un ou l'autre
  salle::TSalle* salle_ = nullptr;
  TLimites limites_;
  std::string enregistrements_;
  std::unique_ptr<TEtat> etat_;
};

}  // namespace web
