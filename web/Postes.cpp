/*
 * Turns the room's stations into JSON, one object per station, with null for whatever has not
 * arrived yet. A station's lanes come from its description and their values from its last reading,
 * so the two are joined only when both carry the same run number. The full list works from one
 * copy of the stations and one clock reading, then appends the refusal totals.
 */
#include "web/Postes.h"

#include <vector>

#include "common/HeureIso.h"
#include "common/Json.h"
#include "tableaux/Voies.h"
#include "web/Documents.h"

namespace web {

using tableaux::TexteAffiche;

using common::AjouteEntierJson;
using common::AjouteNombreJson;
using common::AjouteTexteJson;
using common::TGenre;

namespace {

// Takes a callable instead of a value because callers dereference optionals in it: the body runs
// only when present is true, so an empty optional is never read.
void AjouteNul(std::string& s, bool present, auto&& ajoute) {
  if (present) ajoute(); else s += "null";
}

}  // namespace

std::string JsonPoste(const salle::TVuePoste& poste, std::chrono::steady_clock::time_point maintenant) {
  const std::optional<releve::TDescriptionRecue>& d = poste.description;
  const std::optional<releve::TReleveRecu>& r = poste.dernier;
  std::string s = "{\"nom\":";
  AjouteTexteJson(s, poste.nom);
  s += ",\"etat\":";
  AjouteNul(s, poste.enLigne.has_value(), [&] { AjouteTexteJson(s, *poste.enLigne ? "en ligne" : "hors ligne"); });
  s += ",\"depuis\":";
  AjouteNul(s, poste.enLigne.has_value(), [&] { AjouteTexteJson(s, common::HeureIso(poste.depuis)); });
  s += ",\"detail\":";
  AjouteNul(s, d.has_value(), [&] { AjouteTexteJson(s, d->description.detail); });
  s += ",\"pilote\":";
  AjouteNul(s, d.has_value(), [&] { AjouteTexteJson(s, d->description.pilote); });
  s += ",\"marche\":";
  AjouteNul(s, d.has_value(), [&] { AjouteEntierJson(s, d->marche); });
  s += ",\"n\":";
  AjouteNul(s, r.has_value(), [&] { AjouteEntierJson(s, static_cast<int64_t>(r->numero)); });
  s += ",\"heure\":";
  AjouteNul(s, r.has_value(), [&] { AjouteTexteJson(s, common::HeureIso(r->releve.instant)); });
  s += ",\"secondes\":";
  AjouteNul(s, r.has_value(), [&] { AjouteNombreJson(s, r->releve.secondes); });
  s += ",\"age\":";
  AjouteNul(s, r.has_value(), [&] {
    // Both times come from the monotonic clock, so a change of the system's date does not shift
    // the age.
    const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(maintenant - poste.recuA).count();
    // A reading received after maintenant was taken would give a negative age, say -3 ms; it is
    // shown as 0.
    AjouteEntierJson(s, age < 0 ? 0 : age);
  });
  s += ",\"voies\":[";
  // Les valeurs d'un relevé ne valent que pour les voies de sa marche.
  const releve::TReleve* releve = r && d && r->marche == d->marche ? &r->releve : nullptr;
  bool premiere = true;
  if (d) {
    for (const releve::TVoieDecrite& voie : d->description.voies) {
      if (!premiere) s += ',';
      premiere = false;
      AjouteVoieJson(s, voie);
      // The order of the tests matters: the pointer first, then the 0 to 7 range, and only then
      // the call that uses them. With a description of run 7 and a reading of run 6, releve is
      // null and the lanes show null, though n, heure and age above still describe that reading.
      const bool scrutee = releve != nullptr && voie.indice >= 0 && voie.indice < 8 && releve->Scrutee(voie.genre, voie.indice);
      // An index of -1 would become a huge number here, but i is used only in the lambdas below,
      // which run only when scrutee has confirmed the range.
      const auto i = static_cast<std::size_t>(voie.indice);
      s += ",\"valeur\":";
      switch (voie.genre) {
        case TGenre::EA:
          AjouteNul(s, scrutee, [&] { AjouteNombreJson(s, releve->ea[i]); });
          s += ",\"texte\":";
          AjouteNul(s, scrutee, [&] { AjouteTexteJson(s, TexteAffiche(releve->ea[i])); });
          break;
        case TGenre::SA: AjouteNul(s, scrutee, [&] { AjouteNombreJson(s, releve->sa[i]); }); break;
        case TGenre::EB: AjouteNul(s, scrutee, [&] { AjouteEntierJson(s, releve->eb[i]); }); break;
        case TGenre::SB: AjouteNul(s, scrutee, [&] { AjouteEntierJson(s, releve->sb[i]); }); break;
      }
      s += '}';
    }
  }
  s += "],\"refuses\":";
  AjouteEntierJson(s, static_cast<int64_t>(poste.compteurs.refuses));
  s += ",\"perdus\":";
  AjouteEntierJson(s, static_cast<int64_t>(poste.compteurs.perdus));
  s += ",\"dernierRefus\":";
  AjouteNul(s, !poste.compteurs.dernierRefus.empty(), [&] { AjouteTexteJson(s, poste.compteurs.dernierRefus); });
  return s += '}';
}

std::string JsonPostes(const salle::TSalle& salle) {
  const std::vector<salle::TVuePoste> postes = salle.Postes();
  // Taken once, after the copy of the stations, so that all the ages in one document refer to the
  // same instant.
  const auto maintenant = std::chrono::steady_clock::now();
  std::string s = "{\"postes\":[";
  for (std::size_t k = 0; k < postes.size(); ++k) {
    if (k > 0) s += ',';
    s += JsonPoste(postes[k], maintenant);
  }
  s += "],";
  AjouteTotauxJson(s, salle.PostesRefuses(), salle.SujetsRefuses());
  return s += '}';
}

void AjouteTotauxJson(std::string& s, uint64_t postesRefuses, uint64_t sujetsRefuses) {
  s += "\"postesRefuses\":";
  AjouteEntierJson(s, static_cast<int64_t>(postesRefuses));
  s += ",\"sujetsRefuses\":";
  AjouteEntierJson(s, static_cast<int64_t>(sujetsRefuses));
}

}  // namespace web
