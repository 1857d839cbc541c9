/*
 * Turns a lot of descriptions and readings into rows, inside a transaction the caller has opened.
 * A description with a new loading number closes the current run and starts another; the readings
 * that follow are numbered within it and feed the pyramid, which hands back finished blocks to
 * store. Identifier, tic count, noted formulas and pyramid live in one state and must move
 * together, so that restoring it lets a failed lot be replayed.
 */
#include "enregistrement/Ecrivain.h"

#include "enregistrement/Paquet.h"
#include "enregistrement/Requetes.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"

namespace enregistrement {

void TEcrivain::Ecrit(TBase& base, const std::vector<TElement>& lot, int64_t maintenant) {
  for (const TElement& e : lot) {
    if (const auto* d = std::get_if<TDescriptionDatee>(&e))
      Note(base, *d);
    else
      NoteTic(base, std::get<releve::TReleve>(e));
  }
  // Once per lot, not per tic: a lot of five readings updates the run a single time. The
  // identifier is still 0 if no description has come.
  if (etat_.marche != 0)
    TRequete(base, sql::kMarcheVue).Lie(1, maintenant).Lie(2, etat_.tics).Lie(3, etat_.marche).Pas();
}

void TEcrivain::Retrouve(TBase& base) {
  if (etat_.marche == 0) return;
  TRequete existe(base, sql::kMarcheExiste);
  if (!existe.Lie(1, etat_.marche).Pas()) return Recommence();
  etat_.pyramide.Incomplets();
  TRequete(base, sql::kMarcheAResumer).Lie(1, etat_.marche).Pas();
}

// The description stays, because CommenceMarche needs it to write the run again; the noted
// formulas are cleared later by EcritVoies.
void TEcrivain::Recommence() {
  etat_.marche = 0;
  etat_.tics = 0;
  etat_.pyramide = TPyramide{};
}

void TEcrivain::Finit(TBase& base, int64_t maintenant) {
  if (etat_.marche == 0) return;
  TRequete(base, sql::kFinitMarche).Lie(1, maintenant).Lie(2, etat_.tics).Lie(3, etat_.marche).Pas();
}

void TEcrivain::Note(TBase& base, const TDescriptionDatee& d) {
  const bool nouvelle =
      !etat_.description || etat_.description->description.chargement != d.description.chargement;
  if (nouvelle) {
    // Must precede Recommence, which erases the identifier and the tic count written here.
    Finit(base, Microsecondes(d.instant));
    etat_.description = d;
    Recommence();
    CommenceMarche(base);
    return;
  }
  // Only the content is replaced: the instant of loading is kept, so a run begun again in another
  // database still starts at that date.
  etat_.description->description = d.description;
  if (etat_.marche == 0) return CommenceMarche(base);
  NoteFormules(base, etat_.marche, d.description, Microsecondes(d.instant), etat_.formules);
}

TBilan TEcrivain::Bilan() const {
  return TBilan{.marche = etat_.marche, .tics = etat_.tics,
                .chargement = etat_.description ? etat_.description->description.chargement : 0};
}

void NoteFormules(TBase& base, int64_t marche, const releve::TDescriptionVoies& description, int64_t instant,
                  std::map<int, std::string>& formules) {
  TRequete ajoute(base, sql::kAjouteFormule);
  for (const releve::TVoieDecrite& v : description.voies) {
    // Looking up an unknown index creates an empty entry, so an empty formula there counts as
    // already noted. With "x" noted for channel 0, receiving "x" writes nothing and "2*x" adds one
    // row.
    if (v.genre != common::TGenre::EA || formules[v.indice] == v.formule) continue;
    formules[v.indice] = v.formule;
    ajoute.Lie(1, marche).Lie(2, instant).Lie(3, int64_t{v.indice}).Lie(4, v.formule);
    ajoute.Pas();
    ajoute.Remet();
  }
}

void EcritVoies(TBase& base, int64_t marche, const releve::TDescriptionVoies& description, int64_t debut,
                std::map<int, std::string>& formules) {
  TRequete voie(base, sql::kAjouteVoie);
  TRequete formule(base, sql::kAjouteFormule);
  // Entries left from the previous run would make NoteFormules skip formulas this run has never
  // stored.
  formules.clear();
  for (const releve::TVoieDecrite& v : description.voies) {
    voie.Lie(1, marche).Lie(2, int64_t{static_cast<int>(v.genre)}).Lie(3, int64_t{v.indice}).Lie(4, v.nom);
    voie.Pas();
    voie.Remet();
    if (v.genre != common::TGenre::EA) continue;
    formules[v.indice] = v.formule;
    formule.Lie(1, marche).Lie(2, debut).Lie(3, int64_t{v.indice}).Lie(4, v.formule);
    formule.Pas();
    formule.Remet();
  }
}

void TEcrivain::CommenceMarche(TBase& base) {
  const TDescriptionDatee& d = *etat_.description;
  const int64_t debut = Microsecondes(d.instant);
  TRequete(base, sql::kCommenceMarche)
      .Lie(1, debut)
      .Lie(2, d.description.pilote)
      .Lie(3, d.description.detail)
      .Lie(4, int64_t{resumes_ ? 1 : 0})
      .Pas();
  // Read before EcritVoies inserts its own rows, which could change the last identifier.
  etat_.marche = base.DernierId();
  etat_.tics = 0;
  etat_.pyramide = TPyramide{};
  EcritVoies(base, etat_.marche, d.description, debut, etat_.formules);
}

void TEcrivain::NoteTic(TBase& base, const releve::TReleve& r) {
  if (!etat_.description) return;  // aucun chargement encore
  if (etat_.marche == 0) CommenceMarche(base);
  const std::vector<uint8_t> valeurs = Serre(r);
  const int64_t instant = Microsecondes(r.instant);
  // Numbering starts at 1, so level 1 block 0 covers tics 1 to 8.
  TRequete(base, sql::kAjouteTic).Lie(1, etat_.marche).Lie(2, ++etat_.tics).Lie(3, instant).LieBlob(4, valeurs).Pas();
  if (!resumes_) return;
  // Résumé de ce que les lecteurs reliront : le relevé desserré, pas celui de la mémoire.
  const std::optional<releve::TReleve> relu = Desserre(valeurs);
  // An unreadable reading is passed as null rather than skipped, so its number still reaches the
  // pyramid.
  etat_.pyramide.Ajoute(etat_.tics, relu ? &*relu : nullptr, instant,
                        [&](int niveau, int64_t bloc, const TResume& resume) { AjouteResume(base, etat_.marche, niveau, bloc, resume); });
}

void AjouteResume(TBase& base, int64_t marche, int niveau, int64_t bloc, const TResume& resume) {
  TRequete(base, sql::kAjouteResume)
      .Lie(1, marche)
      .Lie(2, int64_t{niveau})
      .Lie(3, bloc)
      .Lie(4, resume.tics)
      .Lie(5, resume.premier)
      .Lie(6, resume.dernier)
      .LieBlob(7, SerreResume(resume))
      .Pas();
}

}  // namespace enregistrement
