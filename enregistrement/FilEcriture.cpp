#include "enregistrement/FilEcriture.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "enregistrement/Ecrivain.h"
#include "enregistrement/EcrivainSalle.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"

namespace enregistrement {

template <class E>
TFilEcriture<E>::TFilEcriture(TReglages reglages, E ecrivain)
    : reglages_(std::move(reglages)),
      file_(reglages_.fileMax),
      ecrivain_(std::move(ecrivain)),
      pannes_(reglages_.chemin, reglages_.reprise, reglages_.horloge,
              [this](std::string message) { file_.Annonce(std::move(message)); }),
      retention_(reglages_.tailleMax, reglages_.retention, reglages_.horloge),
      construction_(reglages_.chemin, reglages_.horloge),
      fil_([this] { Boucle(); }) {}

template <class E>
TFilEcriture<E>::~TFilEcriture() {
  // La construction d'abord : elle s'arrête à la fin de sa transaction et reprendra au prochain
  // départ, pendant que le fil d'écriture finit les marches.
  construction_.Arrete();
  file_.Arrete();
  fil_.join();
}

template <class E>
void TFilEcriture<E>::Boucle() {
  for (;;) {
    const bool fin = file_.Prends(lot_, reglages_.periode);
    const bool ecrit = Ecrit(lot_);
    if (fin) Finit();
    auto bilan = ecrivain_.Bilan();
    bilan.essais = essais_;
    bilan.panne = pannes_.EnPanne();
    file_.Rends(lot_, ecrit, bilan);
    if (fin) return;
  }
}

template <class E>
bool TFilEcriture<E>::Ecrit(const TLot& lot, bool relance) {
  if (!pannes_.EssaiPermis()) return lot.empty();
  ++essais_;
  // L'état de l'écrivain tel qu'avant le lot : un lot qui échoue sera rejoué depuis lui.
  typename E::TEtat avant = ecrivain_.Etat();
  try {
    if (base_ == nullptr && !Ouvre()) return false;
    TTransaction t(*base_);
    ecrivain_.Ecrit(*base_, lot, Microsecondes(reglages_.horloge->Date()));
    t.Valide();
    if (pannes_.Reussite())
      if (const std::size_t perdus = file_.PrendsPerdus(); perdus > 0) file_.Annonce(TPannes::MessageReprise(perdus));
  } catch (const TErreurSqlite& e) {
    ecrivain_.Remet(std::move(avant));
    return Echec(e, lot, relance);
  }
  // Hors du lot : le lot est écrit, un échec de la rétention ne doit pas le faire rejouer.
  if (retention_.Due()) {
    try {
      retention_.Passe(*base_, ecrivain_.Gardee());
    } catch (const TErreurSqlite&) {
      // Base tenue par un autre, ou autre panne : la rétention repassera.
    }
  }
  return true;
}

template <class E>
bool TFilEcriture<E>::Echec(const TErreurSqlite& e, const TLot& lot, bool relance) {
  switch (pannes_.Juge(e)) {
    case TPannes::TSuite::MetDeCote:
      // Une base neuve, où les marches recommencent, et le lot y est écrit aussitôt (une fois :
      // une base neuve abîmée serait une panne du disque).
      base_.reset();
      if (!pannes_.MetDeCote()) return false;
      ecrivain_.Recommence();
      if (relance) return false;
      return Ecrit(lot, true);
    case TPannes::TSuite::Attend: return false;
    case TPannes::TSuite::Panne: break;
  }
  base_.reset();  // rouverte au prochain essai : le dossier a pu revenir
  return false;
}

template <class E>
bool TFilEcriture<E>::Ouvre() {
  namespace fs = std::filesystem;
  const fs::path chemin(std::u8string(reglages_.chemin.begin(), reglages_.chemin.end()));
  std::error_code e;
  if (chemin.has_parent_path()) fs::create_directories(chemin.parent_path(), e);
  base_ = std::make_unique<TBase>(reglages_.chemin, TBase::TMode::Ecriture);
  if (!PrepareSchema(*base_)) {
    base_.reset();
    pannes_.Refuse(kRaisonPlusRecente);
    return false;
  }
  ecrivain_.Retrouve(*base_);
  retention_.Rouverte();
  construction_.Lance(ecrivain_.Gardee());
  return true;
}

template <class E>
void TFilEcriture<E>::Finit() {
  if (base_ == nullptr) return;
  try {
    ecrivain_.Finit(*base_, Microsecondes(reglages_.horloge->Date()));
  } catch (const TErreurSqlite&) {
    // Les marches restent « interrompues », finies à leur dernier commit.
  }
  base_.reset();
}

template class TFilEcriture<TEcrivain>;
template class TFilEcriture<TEcrivainSalle>;

}  // namespace enregistrement
