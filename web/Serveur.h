// Serveur web de Lumo : les courbes en direct dans un navigateur, lecture seule.
//
// Emploi depuis une fenêtre (Qt ou Win32), dans son fil :
//   historique::THistorique historique;        // vit aussi longtemps que le serveur
//   panneau.ObserveVoies([&](const monitor::TDescriptionVoies& d) { historique.Decris(d); });
//   panneau.ObserveReleves([&](const monitor::TReleve& r) { historique.Ajoute(r); });
//   web::TServeur serveur(historique);
//   if (std::optional<std::string> adresse = serveur.Demarre(port, partage))
//     …  // ouvrir *adresse dans le navigateur : « http://127.0.0.1:PORT/?jeton=… »
//   serveur.Arrete();                          // ou à la destruction
// Les observateurs peuvent être attachés dès le départ et rester attachés serveur arrêté :
// l'historique se remplit quand même, et la page montre l'heure écoulée dès son ouverture.
// Attaché après un chargement, ObserveVoies reçoit aussitôt les voies en vigueur. L'historique
// doit survivre au serveur et aux observateurs (déclaré avant eux, ou observateurs détachés).
//
// Routes (toutes exigent « ?jeton=… », sinon 403 ; GET et HEAD seulement, sinon 405) :
//   /                     la page (index.html, page.js, page.css embarqués)
//   /api/voies            voies de la marche en cours et dernières valeurs (Documents.h)
//   /api/flux             Server-Sent Events : « event: voies » au départ et à chaque
//                         nouvelle marche, puis un événement par tic (« id: » = numéro du
//                         relevé). L'en-tête Last-Event-ID, sinon « ?depuis=N », rejoue
//                         d'abord les relevés gardés après N ; sans eux le flux part du tic
//                         suivant.
//   /api/historique.csv   l'historique de la marche en cours (TableauCsv.h), en pièce jointe
//
// Fils : le tic ne fait qu'ajouter à l'historique et réveiller un seul fil, le relais (Relais.h),
// qui réveille les flux ; chaque client est servi par un fil de la réserve, qui copie sous le
// verrou de l'historique et écrit hors de lui. Un client lent ou arrêté n'attend que pour
// lui-même (délai d'écriture), jamais le tic. Le fil de la fenêtre ne touche que la prise
// d'écoute (Demarre, Arrete) et n'attend aucun client.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "historique/Historique.h"

namespace web {

// Bornes du serveur ; les valeurs par défaut sont celles du programme.
struct TLimites {
  std::size_t clientsFlux = 16;  // flux SSE simultanés ; au-delà : 503
  std::size_t fils = 24;         // réserve de fils : les flux et 8 pour le reste
  int delaiLecture = 5;          // secondes pour lire une requête
  int delaiEcriture = 2;         // secondes qu'un client peut rester sans rien prendre
  int delaiInactivite = 2;       // secondes d'une connexion gardée ouverte sans requête
  std::size_t requetesParConnexion = 100;
  std::size_t corpsMax = 1024;   // octets de corps de requête (les GET n'en ont pas)
  // Lignes d'en-tête et de requête : 8 Kio chacune au plus (cpp-httplib 0.11, compilé ainsi).
};

class TServeur {
 public:
  explicit TServeur(historique::THistorique& historique, TLimites limites = {});
  ~TServeur();
  TServeur(const TServeur&) = delete;
  TServeur& operator=(const TServeur&) = delete;

  // Écoute sur 127.0.0.1 (toutes les interfaces si `partage`) ; port 0 : un port libre choisi
  // par le système. Rend l'adresse à ouvrir, avec un jeton neuf, ou rien si le port est pris.
  // Déjà en marche : rend l'adresse en cours.
  std::optional<std::string> Demarre(int port = 0, bool partage = false);
  // Ferme l'écoute et rend la main aussitôt ; les clients en cours finissent en arrière-plan
  // (au plus le délai d'écriture ou d'inactivité), attendus par la destruction.
  void Arrete();

  bool EnMarche() const { return etat_ != nullptr; }
  int Port() const;
  std::string Jeton() const;
  std::size_t ClientsFlux() const;  // flux SSE servis en ce moment

 private:
  struct TEtat;  // serveur cpp-httplib et tout ce que ses fils partagent

  historique::THistorique& historique_;
  TLimites limites_;
  std::unique_ptr<TEtat> etat_;
  // Fils qui finissent les serveurs arrêtés, chacun avec son drapeau « fini » : ceux qui ont
  // fini sont repris à l'arrêt suivant, les autres à la destruction.
  std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> fins_;
};

}  // namespace web
