// Écriture des marches dans la base, élément par élément, dans la transaction du lot : une
// description commence une marche (nouveau chargement) ou note ses formules changées, un
// relevé ajoute un tic. L'état de la marche en cours (TEtatMarche) se garde avant un lot et se
// remet s'il échoue : le lot rejoué repart de lui.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "enregistrement/File.h"

namespace enregistrement {

class TBase;

struct TEtatMarche {
  std::optional<TDescriptionDatee> description;  // marche en cours
  std::map<int, std::string> formules;           // ses formules EA notées
  int64_t marche = 0;                            // son identifiant en base ; 0 : à écrire
  int64_t tics = 0;
};

class TEcrivain {
 public:
  // Le lot, dans la transaction ouverte ; maintenant (µs) date le dernier commit de la marche.
  void Ecrit(TBase& base, const std::vector<TElement>& lot, int64_t maintenant);
  // Base rouverte : la marche en cours y continue si elle y est, sinon elle y recommence.
  void Retrouve(TBase& base);
  // Base neuve : la marche en cours y recommencera.
  void Recommence();
  // Fin du programme : la fin de la marche écrite.
  void Finit(TBase& base, int64_t maintenant);

  const TEtatMarche& Etat() const { return etat_; }
  void Remet(TEtatMarche etat) { etat_ = std::move(etat); }

 private:
  void Note(TBase& base, const TDescriptionDatee& d);
  void NoteTic(TBase& base, const monitor::TReleve& releve);
  void CommenceMarche(TBase& base);

  TEtatMarche etat_;
};

}  // namespace enregistrement
