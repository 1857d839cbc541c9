// Un téléchargement de /api/historique.csv : le tableau de la marche en cours, morceau par
// morceau, jusqu'au dernier relevé présent à la demande (format dans TableauCsv.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "historique/Historique.h"
#include "releve/DescriptionVoies.h"

namespace tableaux {

// Un tableau CSV servi en morceaux : dans le fil du serveur, ou, s'il est lent (lu sur le
// disque), dans un fil de lecture, un morceau à la fois.
class TTableau {
 public:
  virtual ~TTableau() = default;
  // Morceau suivant (le premier porte les titres) ; rien quand le tableau est fini.
  virtual std::optional<std::string> Morceau() = 0;
  virtual bool Lent() const { return false; }
};

class TTelechargement : public TTableau {
 public:
  explicit TTelechargement(const historique::THistorique& historique);

  // Une autre marche qui commence finit aussi le tableau : ses voies ne sont plus celles des
  // colonnes.
  std::optional<std::string> Morceau() override;

 private:
  const historique::THistorique& historique_;
  uint64_t marche_ = 0, apres_ = 0, fin_ = 0;
  releve::TDescriptionVoies description_;
  bool entete_ = false, fini_ = false;
};

}  // namespace tableaux
