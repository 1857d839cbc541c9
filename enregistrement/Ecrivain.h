// Écriture des marches dans la base, élément par élément, dans la transaction du lot : une
// description commence une marche (nouveau chargement) ou note ses formules changées, un
// relevé ajoute un tic, et chaque bloc de tics fini son résumé (Resume.h), dans la même
// transaction. L'état de la marche en cours (TEtatMarche) se garde avant un lot et se remet
// s'il échoue : le lot rejoué repart de lui. Les voies et les formules d'une marche s'écrivent
// de même pour une marche de la salle (EcrivainSalle.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "enregistrement/File.h"
#include "enregistrement/Resume.h"

namespace enregistrement {

class TBase;

struct TEtatMarche {
  std::optional<TDescriptionDatee> description;  // marche en cours
  std::map<int, std::string> formules;           // ses formules EA notées
  int64_t marche = 0;                            // son identifiant en base ; 0 : à écrire
  int64_t tics = 0;
  TPyramide pyramide;                            // blocs en cours de ses résumés
};

// Le résumé d'un bloc fini, dans la transaction ouverte (l'écrivain et la construction).
void AjouteResume(TBase& base, int64_t marche, int niveau, int64_t bloc, const TResume& resume);
// Les voies d'une marche commencée et ses formules EA de départ, notées à debut (formules : ce
// qui est noté).
void EcritVoies(TBase& base, int64_t marche, const releve::TDescriptionVoies& description, int64_t debut,
                std::map<int, std::string>& formules);
// Les formules EA qui diffèrent de celles notées, notées à instant.
void NoteFormules(TBase& base, int64_t marche, const releve::TDescriptionVoies& description, int64_t instant,
                  std::map<int, std::string>& formules);

class TEcrivain {
 public:
  using TFileEcrivain = TFile;
  using TEtat = TEtatMarche;

  // Sans résumés (banc : le coût d'un tic sans eux), une marche est laissée à la construction.
  explicit TEcrivain(bool resumes = true) : resumes_(resumes) {}
  // Le lot, dans la transaction ouverte ; maintenant (µs) date le dernier commit de la marche.
  void Ecrit(TBase& base, const std::vector<TElement>& lot, int64_t maintenant);
  // Base rouverte : la marche en cours y continue si elle y est, sinon elle y recommence. Les
  // blocs en cours n'y seront pas résumés (ce qui a précédé n'est plus sûr) : des trous, que
  // la construction des résumés comblera.
  void Retrouve(TBase& base);
  // Base neuve : la marche en cours y recommencera.
  void Recommence();
  // Fin du programme : la fin de la marche écrite.
  void Finit(TBase& base, int64_t maintenant);

  const TEtatMarche& Etat() const { return etat_; }
  void Remet(TEtatMarche etat) { etat_ = std::move(etat); }
  // La marche en cours, que la rétention ne prend pas et que la construction ne marque pas.
  int64_t Gardee() const { return etat_.marche; }
  TBilan Bilan() const;

 private:
  void Note(TBase& base, const TDescriptionDatee& d);
  void NoteTic(TBase& base, const releve::TReleve& releve);
  void CommenceMarche(TBase& base);

  const bool resumes_;
  TEtatMarche etat_;
};

}  // namespace enregistrement
