// Réponses du serveur, sans prise : le jeton d'abord, puis la lecture seule, puis la route.
//   /                     la page (index.html, ses scripts et page.css embarqués)
//   /api/voies            voies de la marche en cours et dernières valeurs (Documents.h)
//   /api/flux             Server-Sent Events (Flux.h). L'en-tête Last-Event-ID, sinon
//                         « ?depuis=N », rejoue d'abord les relevés gardés après N ; sans eux le
//                         flux part du tic suivant. Au-delà du nombre de flux permis : 503.
//   /api/historique.csv   l'historique de la marche en cours (TableauCsv.h), en pièce jointe
// En mode salle (TRoutes sur une salle), les trois routes ci-dessus n'existent pas ; à leur place :
//   /                     la page « Salle » (salle.html) ; avec « ?poste=NOM », la vue en direct
//                         (index.html) de ce poste, et ses marches enregistrées
//   /api/postes           les postes de la salle (Postes.h)
//   /api/postes/NOM/voies, /api/postes/NOM/flux   les mêmes documents que /api/voies et
//                         /api/flux, sur l'historique du poste ; NOM encodé en %XX, 404 s'il
//                         est inconnu ou mal encodé
//   /api/postes/NOM/releves?n=K   les K derniers relevés gardés du poste (300 sans n) :
//                         {"marche":7,"releves":[<relevé>, …]} (la marche du poste, comme dans
//                         /api/postes), de quoi amorcer une courbe
//   /api/salle/flux       Server-Sent Events de la salle (FluxSalle.h), comptés avec les autres flux
//   /api/marches…         les marches enregistrées (Marches.h), lues par un fil de lecture
//                         (Lectures.h) ; 404 sans enregistrement, 409 pour un fichier d'un Lumo
//                         plus récent, 503 avec Retry-After quand les lectures attendues
//                         sont déjà trop nombreuses
// Sans le jeton : 403, quelle que soit la méthode ou la route. Hors GET et HEAD : 405. Rien
// n'est compressé, et Range est ignoré : une réponse n'est jamais plus grande que son document.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "historique/Historique.h"
#include "salle/Salle.h"
#include "tableaux/Telechargement.h"
#include "web/Flux.h"
#include "web/Lectures.h"

namespace web {

struct TRequete {
  std::string_view methode;
  std::string_view cible;      // « /api/flux?jeton=…&depuis=3 »
  std::string_view dernierId;  // en-tête Last-Event-ID, vide sans lui
  bool corps = false;          // la requête annonce un corps (jamais lu)
  bool garde = true;           // le client garde la connexion ouverte après la réponse
};

struct TReponse {
  std::string texte;  // en-tête, et tout le corps d'une réponse fixe
  std::unique_ptr<TFluxSse> flux;             // suite en flux SSE, en morceaux
  std::unique_ptr<tableaux::TTableau> tableau;          // suite en tableau CSV, en morceaux
  // La réponse est à lire dans les enregistrements : la connexion confie ce travail à un fil
  // de lecture, qui rend la vraie réponse ; `texte` est alors le refus (503) à envoyer si
  // les fils de lecture ont déjà trop à faire.
  std::function<TReponse(TLecteur&)> lecture;
  bool garde = true;  // la connexion reste ouverte après la réponse
};

class TRoutes {
 public:
  // enregistrements : la base des marches enregistrées ; vide sans enregistrement.
  TRoutes(const historique::THistorique& historique, std::string jeton, std::size_t fluxMax,
          std::string enregistrements = {});
  // Mode salle : la salle survit aux routes.
  TRoutes(const salle::TSalle& salle, std::string jeton, std::size_t fluxMax, std::string enregistrements = {});

  TReponse Reponds(const TRequete& requete);
  // Refus d'une requête illisible ou trop grosse, avant le jeton ; la connexion se ferme.
  static TReponse Refus(int statut, std::string_view texte);

  const std::string& Jeton() const { return jeton_; }
  std::size_t Flux() const { return flux_; }  // flux SSE servis en ce moment

 private:
  TReponse Flux(const TRequete& requete, std::shared_ptr<const historique::THistorique> historique, bool tete,
               bool garde);
  TReponse Marches(const TRequete& requete, std::string_view chemin, bool tete, bool garde);
  std::optional<TReponse> Salle(const TRequete& requete, std::string_view chemin, bool tete, bool garde);
  bool PrendsPlace();  // une place de flux, ou faux au-delà de fluxMax

  std::shared_ptr<const historique::THistorique> historique_;  // nul en mode salle
  const salle::TSalle* salle_ = nullptr;
  const std::string jeton_;
  const std::size_t fluxMax_;
  const std::string enregistrements_;
  std::atomic<std::size_t> flux_{0};
};

}  // namespace web
