/*
 * Builds, by appending to one string, the JSON text for the list of channels and for a single
 * reading. JsonVoies walks the descriptions: AjouteVoieJson opens the object of a channel,
 * AjouteValeur adds its value members, and JsonVoies writes the closing brace, so that order must
 * hold. JsonReleve works apart and writes one history entry as arrays. The event stream places
 * both documents on an SSE data line, so the code here adds no line break.
 */
#include "web/Documents.h"

#include "common/HeureIso.h"
#include "common/Json.h"
#include "releve/ReleveJson.h"
#include "tableaux/Voies.h"

namespace web {

using tableaux::TexteAffiche;

using common::HeureIso;
using common::AjouteEntierJson;
using common::AjouteNombreJson;
using common::AjouteTexteJson;
using common::TGenre;
using releve::AjouteTableauJson;

namespace {

// Extends an object that is already open, hence the comma that begins each piece. Without a
// reading, or for a channel it did not scan, the arrays are not read: an unscanned EB channel gets
// "etat":null.
void AjouteValeur(std::string& s, const releve::TVoieDecrite& voie, const releve::TReleve* r) {
  const bool scrutee = r != nullptr && r->Scrutee(voie.genre, voie.indice);
  const int i = voie.indice;
  switch (voie.genre) {
    case TGenre::EA:
      s += ",\"valeur\":";
      if (scrutee) AjouteNombreJson(s, r->ea[i]); else s += "null";
      s += ",\"texte\":";
      if (scrutee) AjouteTexteJson(s, TexteAffiche(r->ea[i])); else s += "null";
      break;
    case TGenre::SA:
      s += ",\"valeur\":";
      if (scrutee) AjouteNombreJson(s, r->sa[i]); else s += "null";
      break;
    case TGenre::EB:
    case TGenre::SB:
      s += ",\"etat\":";
      if (scrutee) AjouteEntierJson(s, voie.genre == TGenre::EB ? r->eb[i] : r->sb[i]); else s += "null";
      break;
  }
}

}  // namespace

void AjouteVoieJson(std::string& s, const releve::TVoieDecrite& voie) {
  s += "{\"genre\":\"";
  s += NomGenre(voie.genre);
  s += "\",\"indice\":";
  AjouteEntierJson(s, voie.indice);
  s += ",\"nom\":";
  AjouteTexteJson(s, voie.nom);
}

std::string JsonVoies(const releve::TDescriptionVoies& description, uint64_t marche,
                      std::size_t capacite, const historique::TLot& dernier) {
  // Points into the batch, so it must not outlive it. TFlux passes an empty batch, which makes
  // this null and turns the number and the values into null.
  const releve::TReleve* releve = dernier.entrees.empty() ? nullptr : &dernier.entrees.back().releve;
  std::string s = "{\"detail\":";
  AjouteTexteJson(s, description.detail);
  s += ",\"marche\":";
  AjouteEntierJson(s, static_cast<int64_t>(marche));
  s += ",\"capacite\":";
  AjouteEntierJson(s, static_cast<int64_t>(capacite));
  s += ",\"dernier\":";
  if (releve != nullptr) AjouteEntierJson(s, static_cast<int64_t>(dernier.entrees.back().numero)); else s += "null";
  s += ",\"voies\":[";
  bool premiere = true;
  for (const releve::TVoieDecrite& voie : description.voies) {
    if (!premiere) s += ',';
    premiere = false;
    AjouteVoieJson(s, voie);
    // An EA channel alone carries its formula, placed between the name and the value.
    if (voie.genre == TGenre::EA) {
      s += ",\"transformation\":";
      AjouteTexteJson(s, voie.formule);
    }
    AjouteValeur(s, voie, releve);
    s += '}';
  }
  return s += "]}";
}

std::string JsonReleve(const historique::TEntree& entree) {
  const releve::TReleve& r = entree.releve;
  std::string s = "{\"n\":";
  AjouteEntierJson(s, static_cast<int64_t>(entree.numero));
  s += ",\"heure\":";
  AjouteTexteJson(s, HeureIso(r.instant));
  s += ",\"secondes\":";
  AjouteNombreJson(s, r.secondes);
  s += ",\"ea\":";
  // The lambda appends to the same string that the call receives, so an element lands at its place
  // in the array being written.
  AjouteTableauJson(s, r, TGenre::EA, [&](int i) { AjouteNombreJson(s, r.ea[i]); });
  s += ",\"texteEA\":";
  AjouteTableauJson(s, r, TGenre::EA, [&](int i) { AjouteTexteJson(s, TexteAffiche(r.ea[i])); });
  s += ",\"sa\":";
  AjouteTableauJson(s, r, TGenre::SA, [&](int i) { AjouteNombreJson(s, r.sa[i]); });
  s += ",\"eb\":";
  AjouteTableauJson(s, r, TGenre::EB, [&](int i) { AjouteEntierJson(s, r.eb[i]); });
  s += ",\"sb\":";
  AjouteTableauJson(s, r, TGenre::SB, [&](int i) { AjouteEntierJson(s, r.sb[i]); });
  return s += '}';
}

}  // namespace web
