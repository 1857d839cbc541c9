/*
 * Writes recorded runs as JSON by appending to one growing string. The run and lane helpers leave
 * their object open, without its closing brace, so that the caller can add fields first: the list
 * closes each run at once, a single run gains its lanes and formulas, and the preview gives each
 * lane its min and max arrays. The data arrives already read, so nothing here opens the database.
 */
#include "web/Marches.h"

#include <cstdint>

#include "common/HeureIso.h"
#include "common/Json.h"
#include "enregistrement/Schema.h"
#include "tableaux/Voies.h"

namespace web {

using tableaux::EtatMarche;
using tableaux::FinMontree;

using common::HeureIso;
using common::AjouteEntierJson;
using common::AjouteNombreJson;
using common::AjouteTexteJson;
namespace {

// Zero stands for a missing time and becomes null, so a browser does not show it as a date in
// 1970.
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
  // Reserved up front to limit regrowth, counting two arrays per lane and 20 characters per
  // number. Two lanes at width 800 reserve 256 + 2 * (128 + 32000) = 64512 bytes; a longer text
  // still fits, since the string can grow.
  s.reserve(256 + a.voies.size() * (128 + static_cast<std::size_t>(a.largeur) * 2 * 20));
  s += "{\"debut\":";
  AjouteHeure(s, a.debut);
  s += ",\"fin\":";
  AjouteHeure(s, a.fin);
  // The same bounds as raw microseconds, the unit in which the preview route reads de and a for a
  // zoom.
  s += ",\"t0\":";
  AjouteEntierJson(s, a.debut);
  s += ",\"t1\":";
  AjouteEntierJson(s, a.fin);
  s += ",\"duree\":";
  // Microseconds to seconds: a span of 12400000 gives 12.4.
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
    // The pairs hold pointers, so neither array is copied; min and max must both have an entry for
    // each lane.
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

}  // namespace web
