#include "tableaux/Telechargement.h"

#include <limits>

#include "tableaux/TableauCsv.h"

namespace tableaux {

namespace {

constexpr std::size_t kParMorceau = 512;  // relevés copiés d'un coup sous le verrou

}  // namespace

TTelechargement::TTelechargement(const historique::THistorique& historique) : historique_(historique) {
  historique::TLot present = historique_.Copie(std::numeric_limits<uint64_t>::max(), 0, true);
  marche_ = present.marche;
  fin_ = present.dernier;
  description_ = std::move(*present.description);
}

std::optional<std::string> TTelechargement::Morceau() {
  if (fini_) return std::nullopt;
  std::string morceau;
  if (!entete_) {
    entete_ = true;
    morceau = EnteteCsv(description_);
  }
  const historique::TLot lot = apres_ < fin_ ? historique_.Copie(apres_, kParMorceau) : historique::TLot{};
  if (lot.entrees.empty() || lot.marche != marche_) {
    fini_ = true;
    return morceau.empty() ? std::nullopt : std::optional<std::string>(morceau);
  }
  const uint64_t avant = apres_;
  for (const historique::TEntree& entree : lot.entrees) {
    if (entree.numero > fin_) break;
    morceau += LigneCsv(description_, entree);
    apres_ = entree.numero;
  }
  // L'anneau a dépassé la fin pendant le téléchargement : il n'y a plus rien à prendre.
  if (apres_ == avant) fini_ = true;
  return morceau;
}

}  // namespace tableaux
