/*
 * Turns rows of the recording database into marches, channels, formulas and tics, through one
 * read-only connection. Searches by time rest on PremierDepuis, which halves a range of tic
 * numbers and judges each midpoint by the next tic present. Tic contents go through Desserre; the
 * instant, which the blob lacks, is then put back from the row.
 */
#include "enregistrement/Lecture.h"

#include <algorithm>
#include <chrono>

#include "enregistrement/Paquet.h"
#include "enregistrement/Requetes.h"
#include "enregistrement/Schema.h"

namespace enregistrement {
namespace {

TMarche LitMarche(const TRequete& r, int64_t maintenant) {
  TMarche m;
  m.id = r.Entier(0);
  m.debut = r.Entier(1);
  m.fin = r.Nulle(2) ? 0 : r.Entier(2);
  m.vu = r.Entier(3);
  m.pilote = r.Texte(4);
  m.detail = r.Texte(5);
  m.tics = r.Entier(6);
  // A march with no end written counts as running only while its last commit is recent. Past
  // kEnCoursUs it reads as interrupted: fin is 0 and enCours is false.
  m.enCours = r.Nulle(2) && m.vu > maintenant - kEnCoursUs;
  if (!r.Nulle(7)) m.poste = r.Texte(7);
  return m;
}

}  // namespace

TLecture::TLecture(const std::string& chemin, std::shared_ptr<const THorloge> horloge)
    : base_(chemin, TBase::TMode::LectureSeule), horloge_(std::move(horloge)) {
  VerifieVersion(base_);
  // Les pages lues en place dans le cache du système plutôt que copiées une à une : l'aperçu
  // d'une longue marche saute d'un bloc à l'autre dans tout le fichier. Une connexion gardée
  // (fils de lecture de la vue web) en profite pleinement ; une neuve paie la mise en place.
  base_.Execute(sizeof(void*) >= 8 ? "PRAGMA mmap_size = 1073741824" : "PRAGMA mmap_size = 268435456");
}

int64_t TLecture::Maintenant() const { return Microsecondes(horloge_->Date()); }

std::vector<TMarche> TLecture::Marches() {
  std::vector<TMarche> marches;
  // La version relue à chaque liste : la salle a pu monter le fichier pendant que la vue web
  // le tenait ouvert.
  TRequete r(base_, VersionFichier(base_) >= 4 ? sql::kMarches : sql::kMarchesV3);
  // Taken once, so the whole list is judged against the same instant.
  const int64_t maintenant = Maintenant();
  while (r.Pas()) marches.push_back(LitMarche(r, maintenant));
  return marches;
}

std::optional<TMarche> TLecture::Marche(int64_t id) {
  TRequete r(base_, VersionFichier(base_) >= 4 ? sql::kMarche : sql::kMarcheV3);
  r.Lie(1, id);
  if (!r.Pas()) return std::nullopt;
  return LitMarche(r, Maintenant());
}

std::vector<TVoieEnregistree> TLecture::Voies(int64_t id) {
  std::vector<TVoieEnregistree> voies;
  TRequete r(base_, sql::kVoies);
  r.Lie(1, id);
  while (r.Pas()) {
    const int64_t genre = r.Entier(0), indice = r.Entier(1);
    // Checked before the cast: a row whose kind or index is out of range is dropped and the others
    // are still returned.
    if (genre < 0 || genre > 3) continue;
    const auto g = static_cast<common::TGenre>(genre);
    if (indice < 0 || indice >= common::NbPlaces(g)) continue;
    voies.push_back({g, static_cast<int>(indice), r.Texte(2)});
  }
  return voies;
}

std::vector<TFormuleDatee> TLecture::Formules(int64_t id) {
  std::vector<TFormuleDatee> formules;
  TRequete r(base_, sql::kFormules);
  r.Lie(1, id);
  while (r.Pas()) formules.push_back({r.Entier(0), static_cast<int>(r.Entier(1)), r.Texte(2)});
  return formules;
}

bool TLecture::Bornes(int64_t id, int64_t& debut, int64_t& fin) {
  TRequete premier(base_, sql::kPremierTic);
  TRequete dernier(base_, sql::kDernierTic);
  if (!premier.Lie(1, id).Pas() || !dernier.Lie(1, id).Pas()) return false;
  debut = premier.Entier(1);
  // If the last tic is dated before the first, the span comes out empty rather than negative.
  fin = std::max(dernier.Entier(1), debut);
  return true;
}

int64_t TLecture::DernierNumero(int64_t id) {
  TRequete dernier(base_, sql::kDernierTic);
  return dernier.Lie(1, id).Pas() ? dernier.Entier(0) : 0;
}

int64_t TLecture::NumeroDepuis(int64_t id, int64_t instant) {
  TRequete premier(base_, sql::kPremierTic);
  if (!premier.Lie(1, id).Pas()) return 0;
  const int64_t haut = DernierNumero(id);
  TRequete depuis(base_, sql::kTicDepuis);
  depuis.Lie(1, id);
  const int64_t n = PremierDepuis(depuis, premier.Entier(0), haut, instant);
  // haut + 1 is how the search says "none"; callers get 0 instead.
  return n > haut ? 0 : n;
}

std::optional<std::pair<int64_t, releve::TReleve>> TLecture::TicAvant(int64_t id, int64_t instant, int64_t haut) {
  TRequete premier(base_, sql::kPremierTic);
  if (!premier.Lie(1, id).Pas() || premier.Entier(1) > instant) return std::nullopt;
  TRequete depuis(base_, sql::kTicDepuis);
  depuis.Lie(1, id);
  // Looks for the first tic strictly after instant, then steps back. With tics 1, 2 and 5 at 10,
  // 20 and 30, instant 20 and haut 5, the search for 21 gives 3, and the newest tic numbered 2 or
  // less is tic 2.
  const int64_t apres = PremierDepuis(depuis, premier.Entier(0), haut, instant + 1);
  TRequete r(base_, sql::kTicAuPlus);
  // Un tic illisible est sauté : le précédent.
  for (int64_t n = apres - 1;; --n) {
    r.Remet();
    if (!r.Lie(1, id).Lie(2, n).Pas()) return std::nullopt;
    // Moves to the number really found, so that the next --n steps past this tic and not merely
    // into a gap above it.
    n = r.Entier(0);
    std::optional<releve::TReleve> releve = Desserre(r.Blob(2));
    if (!releve) continue;
    releve->instant = Instant(r.Entier(1));
    return std::make_pair(n, std::move(*releve));
  }
}

int64_t TLecture::PremierDepuis(TRequete& r, int64_t bas, int64_t haut, int64_t instant) {
  // Tics below bas are earlier than instant; those from fin up to haut are not. fin is excluded,
  // hence the start at haut + 1.
  int64_t fin = haut + 1;
  while (bas < fin) {
    const int64_t milieu = bas + (fin - bas) / 2;
    r.Remet();
    // Only the number is bound again: the march bound by the caller has to survive Remet.
    r.Lie(2, milieu);
    // A midpoint in a gap is judged by the next tic. If that one is at fin or beyond, nothing lies
    // between milieu and fin, and the range can shrink to milieu.
    if (!r.Pas() || r.Entier(0) >= fin || r.Entier(1) >= instant)
      fin = milieu;
    else
      bas = r.Entier(0) + 1;
  }
  return bas;
}

// f receives a reference to a local that dies at the next turn: it must copy what it wants to
// keep.
int64_t TLecture::Parcourt(int64_t id,
                           const std::function<bool(int64_t, const releve::TReleve&)>& f,
                           int64_t apres) {
  TRequete r(base_, sql::kTics);
  r.Lie(1, id).Lie(2, apres);
  int64_t parcourus = 0;
  while (r.Pas()) {
    std::optional<releve::TReleve> releve = Desserre(r.Blob(2));
    if (!releve) continue;
    releve->instant = Instant(r.Entier(1));
    // Counted before f is called, so the tic that stops the walk is included.
    ++parcourus;
    if (!f(r.Entier(0), *releve)) break;
  }
  return parcourus;
}

}  // namespace enregistrement
