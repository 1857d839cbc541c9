#include "web/Marches.h"

#include <cstdint>

#include "common/HeureIso.h"
#include "common/Json.h"
#include "enregistrement/Schema.h"
#include "web/TableauCsv.h"
#include "web/Voies.h"

namespace web {

using common::HeureIso;
using common::AjouteEntierJson;
using common::AjouteNombreJson;
using common::AjouteTexteJson;
namespace {

constexpr int64_t kParMorceau = 512;  // tics lus d'un coup

void AjouteHeure(std::string& s, int64_t microsecondes) {
  if (microsecondes == 0) {
    s += "null";
    return;
  }
  AjouteTexteJson(s, HeureIso(enregistrement::Instant(microsecondes)));
}

void AjouteMarche(std::string& s, const enregistrement::TMarche& m) {
  s += "{\"id\":";
  AjouteEntierJson(s, m.id);
  s += ",\"debut\":";
  AjouteHeure(s, m.debut);
  s += ",\"fin\":";
  AjouteHeure(s, FinMontree(m));
  s += ",\"pilote\":";
  AjouteTexteJson(s, m.pilote);
  s += ",\"detail\":";
  AjouteTexteJson(s, m.detail);
  s += ",\"tics\":";
  AjouteEntierJson(s, m.tics);
  s += ",\"etat\":";
  AjouteTexteJson(s, EtatMarche(m));
  if (!m.poste.empty()) {
    s += ",\"poste\":";
    AjouteTexteJson(s, m.poste);
  }
}

void AjouteVoie(std::string& s, const enregistrement::TVoieEnregistree& v) {
  s += "{\"genre\":";
  AjouteTexteJson(s, NomGenre(v.genre));
  s += ",\"indice\":";
  AjouteEntierJson(s, v.indice);
  s += ",\"nom\":";
  AjouteTexteJson(s, v.nom);
}

}  // namespace

const char* EtatMarche(const enregistrement::TMarche& m) {
  return m.enCours ? "en cours" : m.fin != 0 ? "finie" : "interrompue";
}

int64_t FinMontree(const enregistrement::TMarche& m) { return m.fin != 0 ? m.fin : m.enCours ? 0 : m.vu; }

std::string JsonMarches(const std::vector<enregistrement::TMarche>& marches) {
  std::string s = "{\"marches\":[";
  for (std::size_t k = 0; k < marches.size(); ++k) {
    if (k > 0) s += ',';
    AjouteMarche(s, marches[k]);
    s += '}';
  }
  return s += "]}";
}

std::string JsonMarche(const enregistrement::TMarche& marche,
                       const std::vector<enregistrement::TVoieEnregistree>& voies,
                       const std::vector<enregistrement::TFormuleDatee>& formules) {
  std::string s;
  AjouteMarche(s, marche);
  s += ",\"voies\":[";
  for (std::size_t k = 0; k < voies.size(); ++k) {
    if (k > 0) s += ',';
    AjouteVoie(s, voies[k]);
    s += '}';
  }
  s += "],\"formules\":[";
  for (std::size_t k = 0; k < formules.size(); ++k) {
    if (k > 0) s += ',';
    s += "{\"heure\":";
    AjouteHeure(s, formules[k].instant);
    s += ",\"indice\":";
    AjouteEntierJson(s, formules[k].indice);
    s += ",\"texte\":";
    AjouteTexteJson(s, formules[k].texte);
    s += '}';
  }
  return s += "]}";
}

std::string JsonApercu(const enregistrement::TApercu& a) {
  std::string s;
  s.reserve(256 + a.voies.size() * (128 + static_cast<std::size_t>(a.largeur) * 2 * 20));
  s += "{\"debut\":";
  AjouteHeure(s, a.debut);
  s += ",\"fin\":";
  AjouteHeure(s, a.fin);
  s += ",\"t0\":";
  AjouteEntierJson(s, a.debut);
  s += ",\"t1\":";
  AjouteEntierJson(s, a.fin);
  s += ",\"duree\":";
  AjouteNombreJson(s, static_cast<double>(a.fin - a.debut) / 1e6);
  s += ",\"tics\":";
  AjouteEntierJson(s, a.tics);
  s += ",\"largeur\":";
  AjouteEntierJson(s, a.largeur);
  s += ",\"voies\":[";
  for (std::size_t v = 0; v < a.voies.size(); ++v) {
    if (v > 0) s += ',';
    AjouteVoie(s, a.voies[v]);
    using TSerie = std::pair<const char*, const std::vector<double>*>;
    for (const auto& [nom, valeurs] : {TSerie{"min", &a.min[v]}, TSerie{"max", &a.max[v]}}) {
      s += ",\"";
      s += nom;
      s += "\":[";
      for (std::size_t k = 0; k < valeurs->size(); ++k) {
        if (k > 0) s += ',';
        AjouteNombreJson(s, (*valeurs)[k]);
      }
      s += ']';
    }
    s += '}';
  }
  return s += "]}";
}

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

}  // namespace web
