// Écriture des marches des postes de la salle, élément par élément, dans la transaction du lot.
// Une marche de la salle par paire (poste, marche du poste), retrouvée par l'index unique
// marches_poste, jamais doublée : créée à la première description de la paire, ses formules
// changées notées comme celles d'une marche du programme (Ecrivain.h) ; une autre marche du
// poste finit la précédente à son dernier instant vu ; une marche finie qui revient (la salle
// relancée, le poste toujours dans sa marche) est rouverte.
//
// Un relevé s'écrit au numéro de tic qu'il porte (INSERT OR IGNORE : un doublon est laissé, un
// tic en retard prend sa place) ; `tics` compte les lignes vraiment écrites, `vu` suit chaque
// commit qui touche la marche (la rétention ne la prend pas). Un relevé dont la marche n'a pas
// encore de description attend, au plus kAttenteMax par poste, puis part, compté. Les résumés
// sont laissés à la construction (marche écrite avec resumee = 0) : les tics arrivent en désordre.
//
// Tout l'état (TEtatSalle) se garde avant un lot et se remet s'il échoue, comme celui du poste.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "enregistrement/File.h"
#include "releve/DescriptionVoies.h"

namespace enregistrement {

class TBase;

// Relevés gardés par poste en attendant la description de leur marche.
inline constexpr std::size_t kAttenteMax = 64;
// Marches gardées en mémoire par poste (la sienne et les plus récentes) ; une plus ancienne qui
// revient est retrouvée dans la base.
inline constexpr std::size_t kMarchesGardees = 8;

struct TMarcheSalle {
  int64_t id = 0;  // ligne de la base, retrouvée au premier commit du lot qui la touche
  releve::TDescriptionVoies description;
  std::map<int, std::string> formules;  // ses formules EA notées
  bool formulesConnues = false;         // faux : à relire dans la base si elle y est
  int64_t debut = 0, dernier = 0;       // µs : le plus ancien et le plus récent instant vus
  int64_t decrite = 0;                  // µs : sa dernière description
  bool finie = false;
  // Le lot en cours.
  bool touchee = false;
  int64_t ajoutes = 0;
};

struct TPosteSalle {
  std::optional<int64_t> courante;          // la marche en cours du poste (son identifiant chez lui)
  std::map<int64_t, TMarcheSalle> marches;  // par identifiant chez le poste
  std::deque<TRelevePoste> attente;         // relevés sans description, dans l'ordre d'arrivée
};

struct TEtatSalle {
  std::map<std::string, TPosteSalle> postes;
  int64_t creees = 0, tics = 0, doublons = 0, sansDescription = 0;
};

class TEcrivainSalle {
 public:
  using TFileEcrivain = TFileSalle;
  using TEtat = TEtatSalle;

  // Le lot, dans la transaction ouverte ; maintenant (µs) date le commit des marches touchées.
  void Ecrit(TBase& base, const std::vector<TElementSalle>& lot, int64_t maintenant);
  // Base rouverte ou neuve : chaque marche est retrouvée (ou refaite) par son poste au prochain
  // commit qui la touche ; rien à faire ici.
  void Retrouve(TBase&) {}
  void Recommence() {}
  // Fin du programme : chaque marche ouverte finie à son dernier instant vu.
  void Finit(TBase& base, int64_t maintenant);

  const TEtatSalle& Etat() const { return etat_; }
  void Remet(TEtatSalle etat) { etat_ = std::move(etat); }
  // Aucune marche en propre : celles des postes restent hors de la rétention par leur commit.
  int64_t Gardee() const { return 0; }
  TBilanSalle Bilan() const;

 private:
  void Decrit(TBase& base, const TDescriptionPoste& d);
  // La marche que la salle tient sous cet identifiant du poste, si elle a commencé à un autre
  // instant que `debut` : finie, elle garde ses tics et rend l'identifiant à la nouvelle.
  void Separe(TBase& base, const std::string& poste, TPosteSalle& p, int64_t marchePoste, int64_t debut);
  void Releve(TBase& base, const TRelevePoste& r);
  // La marche du poste écrite dans la base (retrouvée, rouverte ou créée), une fois par lot.
  void Touche(TBase& base, const std::string& poste, int64_t marchePoste, TMarcheSalle& m);
  void AjouteTic(TBase& base, const std::string& poste, int64_t marchePoste, TMarcheSalle& m,
                 const TRelevePoste& r);
  void FinitMarche(TBase& base, const std::string& poste, int64_t marchePoste, TMarcheSalle& m);
  // Une marche de la base qui n'est plus en mémoire ; faux si elle n'y est pas.
  bool Relit(TBase& base, const std::string& poste, int64_t marchePoste, TMarcheSalle& m);
  // Au commit : les marches en mémoire ramenées à kMarchesGardees.
  void Borne(TPosteSalle& p);
  void FinLot(TBase& base, int64_t maintenant);

  TEtatSalle etat_;
};

}  // namespace enregistrement
