/*
 * Lays the recorded marches of several postes on one time grid and hands out the CSV block by
 * block. LitGrille checks the request; the constructor then fixes the columns, the titles and the
 * last tic of each marche. Each call to Morceau takes the next lines, lets Cellules append the
 * cells of one poste after another to shared line buffers, and puts time and seconds in front. The
 * order of postes_ and of their voies is therefore what keeps cells under their titles.
 */
#include "tableaux/TableauSalle.h"

#include <algorithm>
#include <limits>
#include <map>

#include "common/HeureIso.h"
#include "common/Textes.h"
#include "enregistrement/Requetes.h"
#include "enregistrement/Schema.h"
#include "tableaux/TableauCsv.h"
#include "tableaux/Voies.h"

namespace tableaux {

namespace {

constexpr std::string_view kFinLigne = "\r\n";
constexpr int64_t kLignesParMorceau = 512;
constexpr int64_t kCellulesParMorceau = 65'536;
// Au-delà de tant de tics par ligne, chaque ligne cherche son tic (dichotomie) au lieu de
// parcourir tous ceux de la plage : une grille lâche coûte ses lignes, pas ses tics. Mesuré
// (bench_salle) : un tic parcouru ≈ 1 µs, une ligne cherchée ≈ 25 µs.
constexpr int64_t kTicsParLigneParcourus = 32;

std::string Valeur(common::TGenre genre, int i, const releve::TReleve& r) {
  switch (genre) {
    case common::TGenre::EA: return NombreCsv(TexteAffiche(r.ea[i]));
    case common::TGenre::SA: return NombreCsv(TexteCourt(r.sa[i]));
    case common::TGenre::EB: return common::TexteEntier(r.eb[i]);
    case common::TGenre::SB: return common::TexteEntier(r.sb[i]);
  }
  return {};
}

// Absent, unreadable and too large all give nullopt; without the upper limit the cast could yield
// a negative number.
std::optional<int64_t> Entier(const std::optional<std::string>& texte) {
  if (!texte) return std::nullopt;
  const std::optional<uint64_t> n = common::Numero(*texte);
  if (!n || *n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
  return static_cast<int64_t>(*n);
}

}  // namespace

std::variant<TGrilleSalle, std::string> LitGrille(const std::optional<std::string>& de,
                                                  const std::optional<std::string>& a,
                                                  const std::optional<std::string>& pas) {
  const std::optional<int64_t> t0 = Entier(de), t1 = Entier(a);
  if (!t0 || !t1 || *t1 < *t0)
    return std::string("Plage illisible : de et a en microsecondes depuis 1970, de au plus a.\n");
  const std::optional<int64_t> ms = pas ? Entier(pas) : std::optional<int64_t>(kPasSalleDefautMs);
  if (!ms || *ms < kPasSalleMinMs || *ms > kPasSalleMaxMs)
    return "Pas illisible : un nombre de millisecondes de " + std::to_string(kPasSalleMinMs) + " à " +
           std::to_string(kPasSalleMaxMs) + ".\n";
  // The limits on ms keep this product far inside int64. With de = 0, a = 2500000 and a step of
  // 1000 ms, Lignes gives 2500000 / 1000000 + 1 = 3 lines, at 0, 1 and 2 s: the last line may fall
  // before a.
  const TGrilleSalle grille{*t0, *t1, *ms * 1000};
  if (grille.Lignes() > kLignesSalleMax)
    return "Plage trop longue pour ce pas : au plus " + std::to_string(kLignesSalleMax) + " lignes.\n";
  return grille;
}

// The grid needs a step above zero, because Lignes divides by it.
TTableauSalle::TTableauSalle(const std::string& base, TGrilleSalle grille) : lecture_(base), grille_(grille) {
  entete_ = "\xEF\xBB\xBF" "Heure;Secondes";
  // Les marches des postes qui touchent la grille (un tic compte jusqu'à un pas avant T0), par
  // poste puis par début.
  std::vector<std::pair<std::string, int64_t>> marches;
  if (enregistrement::VersionFichier(lecture_.Base()) >= 4) {  // avant, aucune marche de poste
    enregistrement::TRequete r(lecture_.Base(), enregistrement::sql::kMarchesPostes);
    r.Lie(1, grille_.de - grille_.pas).Lie(2, grille_.a);
    while (r.Pas()) marches.emplace_back(r.Texte(1), r.Entier(0));
  }
  std::vector<std::string> noms;
  std::vector<std::vector<std::pair<int64_t, std::vector<enregistrement::TVoieEnregistree>>>> parPoste;
  for (const auto& [poste, id] : marches) {
    // Compares with the last name alone, which relies on the rows arriving grouped by poste; a
    // name coming back later would open a second set of columns.
    if (noms.empty() || noms.back() != poste) {
      noms.push_back(poste);
      parPoste.emplace_back();
    }
    parPoste.back().emplace_back(id, lecture_.Voies(id));
  }
  for (std::size_t p = 0; p < noms.size(); ++p) {
    // Les voies du poste : toutes celles de ses marches, nommées par la première qui les a.
    std::map<std::pair<common::TGenre, int>, std::string> voies;
    // try_emplace leaves a name already present untouched, and the order of the map keys, genre
    // then index, becomes the column order.
    for (const auto& [id, siennes] : parPoste[p])
      for (const auto& v : siennes) voies.try_emplace({v.genre, v.indice}, v.nom);
    TPosteLu poste;
    for (const auto& [cle, nom] : voies) {
      poste.voies.push_back(cle);
      entete_ += ';' + CelluleCsv(noms[p] + " · " + nom);
    }
    for (const auto& [id, siennes] : parPoste[p]) {
      TMarcheLue m;
      m.id = id;
      m.dernier = lecture_.DernierNumero(id);
      // Marches of one poste may have different channels, so each keeps a flag per column, in the
      // order of poste.voies.
      for (const auto& cle : poste.voies)
        m.voies.push_back(std::any_of(siennes.begin(), siennes.end(), [&](const auto& v) {
          return v.genre == cle.first && v.indice == cle.second;
        }));
      poste.marches.push_back(std::move(m));
    }
    colonnes_ += poste.voies.size();
    postes_.push_back(std::move(poste));
  }
  entete_ += kFinLigne;
  // Wide tables get fewer lines per block: 200 columns give 65536 / 200 = 327 lines, 10 columns
  // are held to 512, and the lower limit of 1 keeps the reading moving forward.
  parMorceau_ = std::clamp<int64_t>(
      kCellulesParMorceau / static_cast<int64_t>(std::max<std::size_t>(colonnes_, 1)), 1, kLignesParMorceau);
}

void TTableauSalle::Cellules(TPosteLu& poste, int64_t k0, int64_t k1, std::vector<std::string>& lignes) {
  struct TChoix {
    bool pris = false;
    int64_t instant = 0;
    std::size_t marche = 0;
    releve::TReleve releve;
  };
  std::vector<TChoix> choix(static_cast<std::size_t>(k1 - k0 + 1));
  // Les tics qui comptent pour les lignes k0…k1 : dans ]t(k0) − pas, t(k1)] ; chacun va à la
  // première ligne à son instant ou après, où le plus récent l'emporte.
  const int64_t bas = grille_.de + (k0 - 1) * grille_.pas + 1, haut = grille_.de + k1 * grille_.pas;
  const auto note = [&](int64_t k, int64_t instant, std::size_t m, const releve::TReleve& r) {
    TChoix& c = choix[static_cast<std::size_t>(k - k0)];
    // On equal instants the later candidate wins, so a marche further down the list takes
    // precedence.
    if (!c.pris || instant >= c.instant) c = {true, instant, m, r};
  };
  for (std::size_t m = 0; m < poste.marches.size(); ++m) {
    const TMarcheLue& marche = poste.marches[m];
    const int64_t depuis = lecture_.NumeroDepuis(marche.id, bas);
    if (depuis == 0 || depuis > marche.dernier) continue;
    // The first tic past the block, minus one, closes the range; 0 means there is none, and the
    // range then runs to the last tic fixed at construction.
    const int64_t suivant = lecture_.NumeroDepuis(marche.id, haut + 1);
    const int64_t jusque = suivant == 0 ? marche.dernier : std::min(suivant - 1, marche.dernier);
    // Counts numbers, not tics, so gaps can make it too high. For 512 lines, the search by line
    // starts above 16384 numbers.
    if (jusque - depuis + 1 > kTicsParLigneParcourus * (k1 - k0 + 1)) {
      for (int64_t k = k0; k <= k1; ++k) {
        const int64_t t = grille_.de + k * grille_.pas;
        const auto tic = lecture_.TicAvant(marche.id, t, jusque);
        if (!tic) continue;
        const int64_t instant = enregistrement::Microsecondes(tic->second.instant);
        // A tic exactly one step old belongs to the previous line, hence the strict comparison,
        // which matches the rounding in the other branch.
        if (instant > t - grille_.pas) note(k, instant, m, tic->second);
      }
      continue;
    }
    lecture_.Parcourt(
        marche.id,
        [&](int64_t n, const releve::TReleve& r) {
          if (n > marche.dernier) return false;
          const int64_t instant = enregistrement::Microsecondes(r.instant);
          if (instant > haut) return false;
          // An earlier instant would give an index below k0, outside choix.
          if (instant < bas) return true;
          note((instant - grille_.de + grille_.pas - 1) / grille_.pas, instant, m, r);
          return true;
        },
        depuis - 1);
  }
  for (std::size_t k = 0; k < choix.size(); ++k) {
    std::string& ligne = lignes[k];
    const TChoix& c = choix[k];
    for (std::size_t v = 0; v < poste.voies.size(); ++v) {
      ligne += ';';
      const auto [genre, indice] = poste.voies[v];
      // The flag of the chosen marche is tested first: a channel it did not record leaves the cell
      // empty, even if another marche of the poste has it.
      if (c.pris && poste.marches[c.marche].voies[v] && c.releve.Scrutee(genre, indice))
        ligne += Valeur(genre, indice, c.releve);
    }
  }
}

std::optional<std::string> TTableauSalle::Morceau() {
  if (fini_) return std::nullopt;
  std::string morceau;
  if (!entete_envoyee_) {
    entete_envoyee_ = true;
    morceau = entete_;
  }
  const int64_t k0 = prochaine_, k1 = std::min(prochaine_ + parMorceau_ - 1, grille_.Lignes() - 1);
  std::vector<std::string> lignes(static_cast<std::size_t>(k1 - k0 + 1));
  try {
    // All cells of the block are gathered before any line joins morceau, so a read error drops the
    // whole block and leaves at most the titles to send.
    for (TPosteLu& poste : postes_) Cellules(poste, k0, k1, lignes);
  } catch (const enregistrement::TErreurSqlite&) {
    coupe_ = fini_ = true;  // la base est devenue illisible : le tableau s'arrête là
    return morceau.empty() ? std::nullopt : std::optional<std::string>(morceau);
  }
  for (int64_t k = k0; k <= k1; ++k) {
    const int64_t t = grille_.de + k * grille_.pas;
    morceau += common::HeureIso(enregistrement::Instant(t));
    morceau += ';';
    morceau += NombreCsv(TexteAffiche(static_cast<double>(t - grille_.de) / 1e6));
    morceau += lignes[static_cast<std::size_t>(k - k0)];
    morceau += kFinLigne;
  }
  prochaine_ = k1 + 1;
  if (prochaine_ >= grille_.Lignes()) fini_ = true;
  return morceau;
}

}  // namespace tableaux
