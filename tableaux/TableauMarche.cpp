#include "tableaux/TableauMarche.h"

#include <cstdint>

#include "enregistrement/Schema.h"
#include "tableaux/TableauCsv.h"
#include "tableaux/Voies.h"

namespace tableaux {

namespace {
constexpr int64_t kParMorceau = 512;  // tics lus d'un coup
}  // namespace

const char* EtatMarche(const enregistrement::TMarche& m) {
  return m.enCours ? "en cours" : m.fin != 0 ? "finie" : "interrompue";
}

int64_t FinMontree(const enregistrement::TMarche& m) { return m.fin != 0 ? m.fin : m.enCours ? 0 : m.vu; }

releve::TDescriptionVoies DescriptionMarche(const std::vector<enregistrement::TVoieEnregistree>& voies) {
  releve::TDescriptionVoies d;
  for (const auto& v : voies) d.voies.push_back({v.genre, v.indice, v.nom, {}});
  return d;
}

TTableauMarche::TTableauMarche(const std::string& base, int64_t marche, TBorne de, TBorne a)
    : lecture_(base), marche_(marche), description_(DescriptionMarche(lecture_.Voies(marche))), de_(de), a_(a) {
  // Le numéro du dernier tic présent (celui d'une marche de la salle n'est pas son nombre de
  // tics : des numéros peuvent manquer).
  dernier_ = lecture_.DernierNumero(marche);
}

std::optional<std::string> TTableauMarche::Morceau() {
  if (fini_) return std::nullopt;
  std::string morceau;
  if (!entete_) {
    entete_ = true;
    morceau = EnteteCsv(description_);
  }
  using S = TBorne::TSorte;
  const bool parSecondes = de_.sorte == S::Secondes || a_.sorte == S::Secondes;
  int64_t lus = 0;
  bool auBout = apres_ >= dernier_;
  historique::TEntree entree;
  try {
    if (!auBout)
      lecture_.Parcourt(
          marche_,
          [&](int64_t n, const releve::TReleve& r) {
            if (n > dernier_) {
              auBout = true;
              return false;
            }
            apres_ = n;
            // Les secondes comparées sont celles de la cellule, telles que le tableau les écrit.
            std::optional<TBorne> cellule;
            if (parSecondes) cellule = LitBorne(NombreCsv(TexteAffiche(r.secondes)));
            const int64_t milliemes = cellule ? cellule->du : INT64_MAX;
            if (DansBornes(de_, a_, enregistrement::Microsecondes(r.instant), milliemes)) {
              entree.numero = static_cast<uint64_t>(n);
              entree.releve = r;
              morceau += LigneCsv(description_, entree);
            }
            // Les secondes ne font que croître (horloge monotone) : au-delà de a, plus rien.
            if (a_.sorte == S::Secondes && cellule && milliemes > a_.au) {
              auBout = true;
              return false;
            }
            return ++lus < kParMorceau && n < dernier_;
          },
          apres_);
  } catch (const enregistrement::TErreurSqlite&) {
    coupe_ = true;  // la base est devenue illisible : le tableau s'arrête là
  }
  if (coupe_ || auBout || apres_ >= dernier_ || lus < kParMorceau) fini_ = true;
  if (morceau.empty() && fini_) return std::nullopt;
  return morceau;
}

}  // namespace tableaux
