/*
 * Writes a station's channel description and its per-tick readings as JSON text, and reads the
 * same documents back under checks. Writing appends piece by piece to one string. Reading goes
 * first through Objet, which bounds the size and parses, then through small helpers that check
 * each member's presence, type and range. A reader stops at the first fault and returns its reason
 * with no value, so the caller gets a whole message or none. No state is kept between calls, so
 * spotting repeated or out-of-order messages is left to the caller.
 */
#include "releve/Messages.h"

#include <chrono>
#include <cmath>
#include <set>
#include <utility>

#include "common/HeureIso.h"
#include "common/Json.h"
#include "common/LectureJson.h"
#include "common/Utf8.h"
#include "common/Voies.h"
#include "releve/ReleveJson.h"

namespace releve {

using common::AjouteEntierJson;
using common::AjouteNombreJson;
using common::AjouteTexteJson;
using common::TGenre;

std::string JsonDescription(const releve::TDescriptionVoies& description, int64_t marche, int64_t debut) {
  std::string s = "{\"detail\":";
  AjouteTexteJson(s, description.detail);
  s += ",\"pilote\":";
  AjouteTexteJson(s, description.pilote);
  s += ",\"marche\":";
  AjouteEntierJson(s, marche);
  // Zero means the start is unknown, and the member is then left out rather than written as 0,
  // because LitDescription accepts only 1 or more when it is present.
  if (debut != 0) {
    s += ",\"debut\":";
    AjouteEntierJson(s, debut);
  }
  s += ",\"voies\":[";
  for (std::size_t k = 0; k < description.voies.size(); ++k) {
    const releve::TVoieDecrite& v = description.voies[k];
    if (k > 0) s += ',';
    s += "{\"genre\":\"";
    s += common::NomGenre(v.genre);
    s += "\",\"indice\":";
    AjouteEntierJson(s, v.indice);
    s += ",\"nom\":";
    AjouteTexteJson(s, v.nom);
    // LitDescription requires the formula for an EA channel and never looks at it for the other
    // kinds, so both sides must change together.
    if (v.genre == TGenre::EA) {
      s += ",\"formule\":";
      AjouteTexteJson(s, v.formule);
    }
    s += '}';
  }
  return s += "]}";
}

std::string JsonReleve(const releve::TReleve& r, int64_t marche, uint64_t numero) {
  std::string s = "{\"marche\":";
  AjouteEntierJson(s, marche);
  s += ",\"n\":";
  AjouteEntierJson(s, static_cast<int64_t>(numero));
  s += ",\"heure\":";
  AjouteTexteJson(s, common::HeureIso(r.instant));
  s += ",\"instant\":";
  // This count of microseconds is what LitReleve rebuilds the time from; the "heure" text above is
  // never read back.
  AjouteEntierJson(s, std::chrono::duration_cast<std::chrono::microseconds>(r.instant.time_since_epoch()).count());
  s += ",\"secondes\":";
  AjouteNombreJson(s, r.secondes);
  s += ",\"ea\":";
  // The lambda runs only for channels marked as scanned; AjouteTableauJson writes null for the
  // others, so a true 0 stays distinct from an unread channel.
  AjouteTableauJson(s, r, TGenre::EA, [&](int i) { AjouteNombreJson(s, r.ea[i]); });
  s += ",\"sa\":";
  AjouteTableauJson(s, r, TGenre::SA, [&](int i) { AjouteNombreJson(s, r.sa[i]); });
  s += ",\"eb\":";
  AjouteTableauJson(s, r, TGenre::EB, [&](int i) { AjouteEntierJson(s, r.eb[i]); });
  s += ",\"sb\":";
  AjouteTableauJson(s, r, TGenre::SB, [&](int i) { AjouteEntierJson(s, r.sb[i]); });
  return s += '}';
}

namespace {

using common::TJson;

constexpr int kProfondeur = 4;  // objet, tableau des voies, voie : rien de plus profond

// Le document lu comme un objet, ou la raison du refus.
std::optional<TJson> Objet(std::string_view charge, std::string& refus) {
  // The size is tested before parsing, so an oversized message costs no parsing work.
  if (charge.size() > kChargeMax) {
    refus = "message de plus de " + std::to_string(kChargeMax) + " octets";
    return std::nullopt;
  }
  std::optional<TJson> j = common::LitJson(charge, kProfondeur);
  // Well-formed JSON whose top level is an array or a number gets the same refusal as malformed
  // text.
  if (!j || !std::holds_alternative<std::shared_ptr<TJson::TObjet>>(j->v)) {
    refus = "JSON invalide";
    return std::nullopt;
  }
  return j;
}

// Null means the key is absent. A key that holds JSON null still gives a pointer, which the
// callers' type tests then refuse.
const TJson* Membre(const TJson& objet, const std::string& cle) {
  const auto& o = objet.Objet();
  const auto i = o.find(cle);
  return i == o.end() ? nullptr : &i->second;
}

// Entier exact (un double JSON entier, dans ce qu'un double tient sans perte).
std::optional<int64_t> Entier(const TJson* j, int64_t min, int64_t max) {
  if (j == nullptr || !std::holds_alternative<double>(j->v)) return std::nullopt;
  const double x = j->Nombre();
  // Written as a negated "inside the range" test so that NaN, for which both comparisons are
  // false, is refused too. The range must hold before the cast, since converting an out-of-range
  // double to an integer is undefined. With bounds 0 to 7, 3.0 passes, 8 fails the range and 2.5
  // fails the floor test.
  if (!(x >= static_cast<double>(min) && x <= static_cast<double>(max)) || std::floor(x) != x) return std::nullopt;
  return static_cast<int64_t>(x);
}

// 2^53 is 9007199254740992. Up to there every integer has a double of its own; the next one,
// ending in 993, has none.
constexpr int64_t kEntierExact = int64_t{1} << 53;

// Un texte de nom : au plus max octets, sans caractère de commande (l'UTF-8 est déjà vérifié).
std::optional<std::string> Texte(const TJson* j, std::size_t max) {
  if (j == nullptr || !std::holds_alternative<std::string>(j->v)) return std::nullopt;
  const std::string& s = j->Texte();
  if (s.size() > max || common::ContientCommande(s)) return std::nullopt;
  return s;
}

std::optional<TGenre> Genre(const TJson* j) {
  if (j == nullptr || !std::holds_alternative<std::string>(j->v)) return std::nullopt;
  for (const TGenre g : {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB})
    if (j->Texte() == common::NomGenre(g)) return g;
  return std::nullopt;
}

// T appears only in the return type, so it cannot be deduced and each caller has to name it.
template <class T>
TLu<T> Refus(std::string raison) {
  return {std::nullopt, std::move(raison)};
}

// Un tableau de voies d'un genre : au plus NbPlaces valeurs, nombre ou null.
bool Voies(const TJson* j, TGenre genre, releve::TReleve& r) {
  if (j == nullptr) return true;  // absent : aucune voie de ce genre
  if (!std::holds_alternative<std::shared_ptr<TJson::TTableau>>(j->v)) return false;
  const TJson::TTableau& t = j->Tableau();
  // The Note methods index fixed arrays without a check, so this bound is what keeps k inside
  // them. A shorter array is accepted, and its missing places stay unscanned.
  if (t.size() > static_cast<std::size_t>(common::NbPlaces(genre))) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Null leaves the scanned bit clear and the value at 0: [1.25,null,3] for EA marks bits 0 and
    // 2, so the mask is 5.
    if (t[i].Nul()) continue;
    const int k = static_cast<int>(i);
    if (genre == TGenre::EA || genre == TGenre::SA) {
      if (!std::holds_alternative<double>(t[i].v)) return false;
      // The raw EA value keeps its default of 0, since the message carries only the transformed
      // one.
      genre == TGenre::EA ? r.NoteEA(k, t[i].Nombre()) : r.NoteSA(k, t[i].Nombre());
    } else {
      const std::optional<int64_t> e = Entier(&t[i], INT32_MIN, INT32_MAX);
      if (!e) return false;
      genre == TGenre::EB ? r.NoteEB(k, static_cast<int32_t>(*e)) : r.NoteSB(k, static_cast<int32_t>(*e));
    }
  }
  return true;
}

}  // namespace

TLu<TDescriptionRecue> LitDescription(std::string_view charge) {
  std::string refus;
  const std::optional<TJson> j = Objet(charge, refus);
  if (!j) return Refus<TDescriptionRecue>(refus);
  TDescriptionRecue d;
  const std::optional<int64_t> marche = Entier(Membre(*j, "marche"), 1, kEntierExact);
  if (!marche) return Refus<TDescriptionRecue>("marche absente ou invalide");
  d.marche = *marche;
  // Le début de la marche chez le poste : facultatif (un poste d'avant ne le dit pas).
  if (const TJson* debut = Membre(*j, "debut")) {
    const std::optional<int64_t> lu = Entier(debut, 1, kEntierExact);
    if (!lu) return Refus<TDescriptionRecue>("début de marche invalide");
    d.debut = *lu;
  }
  const std::optional<std::string> detail = Texte(Membre(*j, "detail"), kNomMax);
  const std::optional<std::string> pilote = Texte(Membre(*j, "pilote"), kCheminMax);
  if (!detail || !pilote) return Refus<TDescriptionRecue>("détail ou pilote invalide");
  d.description.detail = *detail;
  d.description.pilote = *pilote;
  const TJson* voies = Membre(*j, "voies");
  if (voies == nullptr || !std::holds_alternative<std::shared_ptr<TJson::TTableau>>(voies->v))
    return Refus<TDescriptionRecue>("voies absentes");
  // 28 is the sum of the places of all four kinds: 8 EA, 4 SA, 8 EB and 8 SB.
  if (voies->Tableau().size() > 28) return Refus<TDescriptionRecue>("plus de 28 voies");
  std::set<std::pair<TGenre, int>> vues;
  for (const TJson& v : voies->Tableau()) {
    if (!std::holds_alternative<std::shared_ptr<TJson::TObjet>>(v.v)) return Refus<TDescriptionRecue>("voie invalide");
    releve::TVoieDecrite voie;
    const std::optional<TGenre> genre = Genre(Membre(v, "genre"));
    if (!genre) return Refus<TDescriptionRecue>("genre de voie invalide");
    voie.genre = *genre;
    // The upper bound depends on the kind, which is why the kind is read first: index 4 is valid
    // for EA but refused for SA, which stops at 3.
    const std::optional<int64_t> indice = Entier(Membre(v, "indice"), 0, common::NbPlaces(*genre) - 1);
    const std::optional<std::string> nom = Texte(Membre(v, "nom"), kNomMax);
    if (!indice || !nom) return Refus<TDescriptionRecue>("indice ou nom de voie invalide");
    voie.indice = static_cast<int>(*indice);
    voie.nom = *nom;
    if (voie.genre == TGenre::EA) {
      const std::optional<std::string> formule = Texte(Membre(v, "formule"), kFormuleMax);
      if (!formule) return Refus<TDescriptionRecue>("formule invalide");
      voie.formule = *formule;
    }
    // The key is the pair of kind and index, so EA 0 and SA 0 can coexist while a second EA 0
    // rejects the whole description. Channels are kept in the order received, without sorting.
    if (!vues.insert({voie.genre, voie.indice}).second) return Refus<TDescriptionRecue>("voie en double");
    d.description.voies.push_back(std::move(voie));
  }
  return {std::move(d), {}};
}

TLu<TReleveRecu> LitReleve(std::string_view charge) {
  std::string refus;
  const std::optional<TJson> j = Objet(charge, refus);
  if (!j) return Refus<TReleveRecu>(refus);
  TReleveRecu r;
  const std::optional<int64_t> marche = Entier(Membre(*j, "marche"), 1, kEntierExact);
  const std::optional<int64_t> numero = Entier(Membre(*j, "n"), 1, kEntierExact);
  // Negative values are allowed and stand for times before 1970.
  const std::optional<int64_t> instant = Entier(Membre(*j, "instant"), -kEntierExact, kEntierExact);
  if (!marche || !numero || !instant) return Refus<TReleveRecu>("marche, numéro ou instant invalide");
  r.marche = *marche;
  r.numero = static_cast<uint64_t>(*numero);
  // The 2^53 bound also protects this conversion: on a clock counting nanoseconds it gives about
  // 9.007e18, still under the 64-bit limit of about 9.223e18.
  r.releve.instant = std::chrono::system_clock::time_point(std::chrono::microseconds(*instant));
  const TJson* secondes = Membre(*j, "secondes");
  if (secondes == nullptr || !std::holds_alternative<double>(secondes->v)) return Refus<TReleveRecu>("secondes invalides");
  r.releve.secondes = secondes->Nombre();
  // Channels are noted straight into r as they are read, so a fault in a later array leaves r
  // partly filled; it is dropped with the refusal.
  if (!Voies(Membre(*j, "ea"), TGenre::EA, r.releve) || !Voies(Membre(*j, "sa"), TGenre::SA, r.releve) ||
      !Voies(Membre(*j, "eb"), TGenre::EB, r.releve) || !Voies(Membre(*j, "sb"), TGenre::SB, r.releve))
    return Refus<TReleveRecu>("valeurs de voies invalides");
  return {std::move(r), {}};
}

}  // namespace releve
