/*
 * Writes the description of the channels and the readings as JSON text, appended piece by piece to
 * one string. The literals here carry the braces, keys and commas between fields, while the common
 * and monitor helpers add the values. Both texts carry marche; a reading adds its number as n, and
 * the two together identify it.
 */
#include "mqtt/Messages.h"

#include <chrono>
#include <cmath>

#include "common/HeureIso.h"
#include "common/Json.h"
#include "common/Voies.h"
#include "monitor/ReleveJson.h"

namespace mqtt {

using common::AjouteEntierJson;
using common::AjouteNombreJson;
using common::AjouteTexteJson;
using common::TGenre;
using monitor::AjouteTableauJson;

std::string JsonDescription(const monitor::TDescriptionVoies& description, int64_t marche, int64_t debut) {
  std::string s = "{\"detail\":";
  AjouteTexteJson(s, description.detail);
  s += ",\"pilote\":";
  AjouteTexteJson(s, description.pilote);
  s += ",\"marche\":";
  AjouteEntierJson(s, marche);
  // 0 stands for a start that is not known: the key is then left out rather than published as 0.
  if (debut != 0) {
    s += ",\"debut\":";
    AjouteEntierJson(s, debut);
  }
  s += ",\"voies\":[";
  for (std::size_t k = 0; k < description.voies.size(); ++k) {
    const monitor::TVoieDecrite& v = description.voies[k];
    if (k > 0) s += ',';
    s += "{\"genre\":\"";
    s += common::NomGenre(v.genre);
    s += "\",\"indice\":";
    AjouteEntierJson(s, v.indice);
    s += ",\"nom\":";
    AjouteTexteJson(s, v.nom);
    if (v.genre == TGenre::EA) {
      s += ",\"formule\":";
      AjouteTexteJson(s, v.formule);
    }
    s += '}';
  }
  return s += "]}";
}

std::string JsonReleve(const monitor::TReleve& r, int64_t marche, uint64_t numero) {
  std::string s = "{\"marche\":";
  AjouteEntierJson(s, marche);
  s += ",\"n\":";
  AjouteEntierJson(s, static_cast<int64_t>(numero));
  s += ",\"heure\":";
  AjouteTexteJson(s, common::HeureIso(r.instant));
  // The same moment as heure, in whole microseconds, so that it can be compared exactly.
  s += ",\"instant\":";
  AjouteEntierJson(s, std::chrono::duration_cast<std::chrono::microseconds>(r.instant.time_since_epoch()).count());
  s += ",\"secondes\":";
  AjouteNombreJson(s, r.secondes);
  s += ",\"ea\":";
  // The lambda captures s by reference, so each value lands in the string that AjouteTableauJson
  // is also writing to.
  AjouteTableauJson(s, r, TGenre::EA, [&](int i) { AjouteNombreJson(s, r.ea[i]); });
  s += ",\"sa\":";
  AjouteTableauJson(s, r, TGenre::SA, [&](int i) { AjouteNombreJson(s, r.sa[i]); });
  s += ",\"eb\":";
  AjouteTableauJson(s, r, TGenre::EB, [&](int i) { AjouteEntierJson(s, r.eb[i]); });
  s += ",\"sb\":";
  AjouteTableauJson(s, r, TGenre::SB, [&](int i) { AjouteEntierJson(s, r.sb[i]); });
  return s += '}';
}

}  // namespace mqtt
