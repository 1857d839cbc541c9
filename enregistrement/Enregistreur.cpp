#include "enregistrement/Enregistreur.h"

#include <sqlite3.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "enregistrement/Paquet.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"

namespace enregistrement {
namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

// Une base tenue par un autre programme plus longtemps que cela est une panne, dite.
constexpr std::chrono::seconds kOccupeeSansMessage{30};

fs::path CheminFs(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8(const fs::path& chemin) {
  const std::u8string texte = chemin.u8string();
  return std::string(texte.begin(), texte.end());
}

std::string Raison(const TErreurSqlite& e) {
  // Une écriture refusée faute de place (ENOSPC), ou au-delà de la taille permise (EFBIG).
  if ((e.code & 0xff) == SQLITE_IOERR && (e.systeme == ENOSPC || e.systeme == EFBIG))
    return "disque plein";
  switch (e.code & 0xff) {
    case SQLITE_FULL: return "disque plein";
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return "fichier ou dossier en lecture seule ou inaccessible";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "fichier verrouillé par un autre programme";
    case SQLITE_IOERR: return "erreur d'écriture sur le disque";
    default: return e.what();
  }
}

// Nom libre pour une base mise de côté : « chemin.abime-AAAAMMJJ-HHMMSS », suivi d'un numéro
// s'il est pris.
fs::path NomDeCote(const fs::path& chemin) {
  const std::time_t maintenant = std::time(nullptr);
  std::tm t{};
#ifdef _WIN32
  localtime_s(&t, &maintenant);
#else
  localtime_r(&maintenant, &t);
#endif
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &t);
  fs::path nom = chemin;
  nom += std::string(".abime-") + date;
  std::error_code e;
  for (int n = 2; fs::exists(nom, e); ++n) {
    nom = chemin;
    nom += std::string(".abime-") + date + "-" + std::to_string(n);
  }
  return nom;
}

}  // namespace

TEnregistreur::TEnregistreur(TReglages reglages)
    : reglages_(std::move(reglages)), fil_([this] { Boucle(); }) {}

TEnregistreur::~TEnregistreur() {
  {
    std::lock_guard l(verrou_);
    arret_ = true;
  }
  reveil_.notify_all();
  fil_.join();
}

void TEnregistreur::Decris(const monitor::TDescriptionVoies& description) {
  if (description.chargement == 0) return;  // aucune voie encore
  {
    std::lock_guard l(verrou_);
    file_.push_back(TDescriptionDatee{description, std::chrono::system_clock::now()});
  }
  reveil_.notify_all();  // la marche paraît dans la base sans attendre la période
}

void TEnregistreur::Ajoute(const monitor::TReleve& releve) {
  std::lock_guard l(verrou_);
  file_.push_back(releve);
  if (++ticsEnFile_ > reglages_.fileMax) Borne();
}

// Pendant une panne, la file garde au plus fileMax tics : les plus anciens partent.
void TEnregistreur::Borne() {
  std::size_t tics = 0;
  for (const TElement& e : file_) tics += std::holds_alternative<monitor::TReleve>(e);
  std::size_t enTrop = tics > reglages_.fileMax ? tics - reglages_.fileMax : 0;
  perdus_ += enTrop;
  std::erase_if(file_, [&enTrop](const TElement& e) {
    if (enTrop == 0 || !std::holds_alternative<monitor::TReleve>(e)) return false;
    --enTrop;
    return true;
  });
  ticsEnFile_ = std::min(tics, reglages_.fileMax);
}

std::optional<std::string> TEnregistreur::Message() {
  if (!messageEnAttente_.load(std::memory_order_acquire)) return std::nullopt;  // le cas de chaque tic
  std::lock_guard l(verrou_);
  messageEnAttente_ = false;
  return std::exchange(message_, std::nullopt);
}

void TEnregistreur::Annonce(std::string message) {
  std::lock_guard l(verrou_);
  message_ = std::move(message);
  messageEnAttente_ = true;
}

void TEnregistreur::Vide() {
  std::unique_lock l(verrou_);
  presse_ = true;
  reveil_.notify_all();
  ecrit_.wait(l, [this] { return (file_.empty() && enCours_ == 0) || panne_; });
}

int64_t TEnregistreur::Marche() const { return marcheVue_; }

void TEnregistreur::Boucle() {
  std::unique_lock l(verrou_);
  for (;;) {
    reveil_.wait_for(l, reglages_.periode, [this] { return arret_ || presse_; });
    presse_ = false;
    const bool fin = arret_;
    // Deux tampons échangés : leur capacité reste, le tic n'alloue rien en régime établi.
    std::vector<TElement>& lot = lot_;
    lot.clear();
    lot.swap(file_);
    ticsEnFile_ = 0;
    enCours_ = lot.size();
    l.unlock();
    const bool ecrit = Ecrit(lot);
    if (fin) Finit();
    l.lock();
    if (!ecrit) {
      // Remis en tête de la file, pour le prochain essai.
      file_.insert(file_.begin(), std::make_move_iterator(lot.begin()),
                   std::make_move_iterator(lot.end()));
      Borne();
      lot.clear();
    }
    enCours_ = 0;
    panne_ = enPanne_;
    ecrit_.notify_all();
    if (fin) return;
  }
}

bool TEnregistreur::Ecrit(std::vector<TElement>& lot, bool relance) {
  if (enPanne_ && Horloge::now() < prochainEssai_) return lot.empty();
  // L'état du fil tel qu'avant le lot : un lot qui échoue sera rejoué depuis lui.
  const auto description = description_;
  const auto formules = formules_;
  const int64_t marche = marche_, tics = tics_;
  try {
    if (base_ == nullptr && !Ouvre()) return false;
    TTransaction t(*base_);
    for (const TElement& e : lot) {
      if (const auto* d = std::get_if<TDescriptionDatee>(&e))
        Note(*d);
      else
        NoteTic(std::get<monitor::TReleve>(e));
    }
    if (marche_ != 0)
      TRequete(*base_, "UPDATE marches SET vu = ?, tics = ? WHERE id = ?")
          .Lie(1, Microsecondes(std::chrono::system_clock::now()))
          .Lie(2, tics_)
          .Lie(3, marche_)
          .Pas();
    t.Valide();
    occupeeDepuis_.reset();
    if (enPanne_) {
      enPanne_ = false;
      std::size_t perdus = 0;
      {
        std::lock_guard l(verrou_);
        perdus = std::exchange(perdus_, 0);
      }
      if (perdus > 0)
        Annonce("L'enregistrement a repris ; " + std::to_string(perdus) +
                " tics de la panne n'ont pu être gardés.");
    }
    marcheVue_ = marche_;
  } catch (const TErreurSqlite& e) {
    return Echec(e, lot, relance, description, formules, marche, tics);
  }
  // Hors du lot : le lot est écrit, un échec de la rétention ne doit pas le faire rejouer.
  if (Horloge::now() >= prochaineRetention_) {
    try {
      Retention();
    } catch (const TErreurSqlite&) {
      // Base tenue par un autre, ou autre panne : la rétention repassera.
    }
  }
  return true;
}

bool TEnregistreur::Echec(const TErreurSqlite& e, std::vector<TElement>& lot, bool relance,
                          const std::optional<TDescriptionDatee>& description,
                          const std::map<int, std::string>& formules, int64_t marche, int64_t tics) {
  description_ = description;
  formules_ = formules;
  marche_ = marche;
  tics_ = tics;
  if (e.Abimee()) {
    // Une base neuve, et le lot y est écrit aussitôt (une fois : une base neuve abîmée
    // serait une panne du disque).
    if (!MetDeCote() || relance) return false;
    return Ecrit(lot, true);
  }
  // Base tenue par un autre programme (qui écrit, ou retire de vieilles marches) : le lot
  // attend le prochain essai, sans rien dire tant que cela ne dure pas.
  const int primaire = e.code & 0xff;
  if ((primaire == SQLITE_BUSY || primaire == SQLITE_LOCKED) && !enPanne_) {
    const auto maintenant = Horloge::now();
    if (!occupeeDepuis_) occupeeDepuis_ = maintenant;
    if (maintenant - *occupeeDepuis_ < kOccupeeSansMessage) return false;
  }
  occupeeDepuis_.reset();
  base_.reset();  // rouverte au prochain essai : le dossier a pu revenir
  Panne(Raison(e));
  return false;
}

bool TEnregistreur::Ouvre() {
  const fs::path chemin = CheminFs(reglages_.chemin);
  std::error_code e;
  if (chemin.has_parent_path()) fs::create_directories(chemin.parent_path(), e);
  base_ = std::make_unique<TBase>(reglages_.chemin, TBase::TMode::Ecriture);
  if (!PrepareSchema(*base_)) {
    base_.reset();
    Panne("fichier écrit par une version plus récente de Lumo");
    prochainEssai_ = Horloge::time_point::max();
    return false;
  }
  // La marche en cours continue dans la base rouverte si elle y est ; sinon elle y recommence.
  if (marche_ != 0) {
    TRequete existe(*base_, "SELECT 1 FROM marches WHERE id = ?");
    if (!existe.Lie(1, marche_).Pas()) marche_ = 0, tics_ = 0;
  }
  prochaineRetention_ = {};
  return true;
}

void TEnregistreur::Panne(const std::string& raison) {
  const bool nouvelle = !enPanne_;
  enPanne_ = true;
  prochainEssai_ = Horloge::now() + reglages_.reprise;
  if (!nouvelle) return;
  Annonce("Enregistrement suspendu : " + raison + " (" + reglages_.chemin +
          "). Les mesures continuent ; l'enregistrement reprendra dès que possible.");
}

// Base abîmée : ses fichiers gardés sous un autre nom, une base neuve au prochain essai, où la
// marche en cours recommence.
bool TEnregistreur::MetDeCote() {
  base_.reset();
  const fs::path chemin = CheminFs(reglages_.chemin);
  const fs::path cote = NomDeCote(chemin);
  std::error_code e;
  fs::rename(chemin, cote, e);
  if (e) {
    Panne("fichier abîmé, qui ne peut être mis de côté (" + e.message() + ")");
    return false;
  }
  for (const char* suffixe : {"-wal", "-shm"}) {
    fs::path annexe = chemin, annexeCote = cote;
    annexe += suffixe;
    annexeCote += suffixe;
    fs::rename(annexe, annexeCote, e);
  }
  marche_ = 0;
  tics_ = 0;
  Annonce("Le fichier des enregistrements " + reglages_.chemin + " était abîmé : il est gardé sous " +
          Utf8(cote) + " et un nouveau fichier commence.");
  return true;
}

void TEnregistreur::Note(const TDescriptionDatee& d) {
  const bool nouvelle = !description_ || description_->description.chargement != d.description.chargement;
  if (nouvelle) {
    if (marche_ != 0)
      TRequete(*base_, "UPDATE marches SET fin = ?, vu = ?, tics = ? WHERE id = ?")
          .Lie(1, Microsecondes(d.instant))
          .Lie(2, Microsecondes(d.instant))
          .Lie(3, tics_)
          .Lie(4, marche_)
          .Pas();
    description_ = d;
    marche_ = 0;
    tics_ = 0;
    CommenceMarche();
    return;
  }
  description_->description = d.description;
  if (marche_ == 0) return CommenceMarche();
  TRequete ajoute(*base_, "INSERT INTO formules (marche, instant, indice, texte) VALUES (?, ?, ?, ?)");
  for (const monitor::TVoieDecrite& v : d.description.voies) {
    if (v.genre != common::TGenre::EA || formules_[v.indice] == v.formule) continue;
    formules_[v.indice] = v.formule;
    ajoute.Lie(1, marche_).Lie(2, Microsecondes(d.instant)).Lie(3, int64_t{v.indice}).Lie(4, v.formule);
    ajoute.Pas();
    ajoute.Remet();
  }
}

void TEnregistreur::CommenceMarche() {
  const TDescriptionDatee& d = *description_;
  const int64_t debut = Microsecondes(d.instant);
  TRequete(*base_, "INSERT INTO marches (debut, vu, pilote, detail) VALUES (?, ?, ?, ?)")
      .Lie(1, debut)
      .Lie(2, debut)
      .Lie(3, d.description.pilote)
      .Lie(4, d.description.detail)
      .Pas();
  marche_ = base_->DernierId();
  TRequete voie(*base_, "INSERT INTO voies (marche, genre, indice, nom) VALUES (?, ?, ?, ?)");
  TRequete formule(*base_, "INSERT INTO formules (marche, instant, indice, texte) VALUES (?, ?, ?, ?)");
  formules_.clear();
  for (const monitor::TVoieDecrite& v : d.description.voies) {
    voie.Lie(1, marche_).Lie(2, int64_t{static_cast<int>(v.genre)}).Lie(3, int64_t{v.indice}).Lie(4, v.nom);
    voie.Pas();
    voie.Remet();
    if (v.genre != common::TGenre::EA) continue;
    formules_[v.indice] = v.formule;
    formule.Lie(1, marche_).Lie(2, debut).Lie(3, int64_t{v.indice}).Lie(4, v.formule);
    formule.Pas();
    formule.Remet();
  }
}

void TEnregistreur::NoteTic(const monitor::TReleve& r) {
  if (!description_) return;  // aucun chargement encore
  if (marche_ == 0) CommenceMarche();
  const std::vector<uint8_t> valeurs = Serre(r);
  TRequete(*base_, "INSERT INTO tics (marche, n, instant, valeurs) VALUES (?, ?, ?, ?)")
      .Lie(1, marche_)
      .Lie(2, ++tics_)
      .Lie(3, Microsecondes(r.instant))
      .LieBlob(4, valeurs)
      .Pas();
}

// Au-delà de la taille permise, les marches les plus anciennes partent, une à une ; jamais une
// marche en cours, ni la sienne ni celle d'un autre programme.
void TEnregistreur::Retention() {
  prochaineRetention_ = Horloge::now() + reglages_.retention;
  while (base_->Taille() > reglages_.tailleMax) {
    const int64_t maintenant = Microsecondes(std::chrono::system_clock::now());
    TRequete ancienne(*base_,
                      "SELECT id FROM marches WHERE id <> ? AND NOT (fin IS NULL AND vu > ?) "
                      "ORDER BY debut, id LIMIT 1");
    if (!ancienne.Lie(1, marche_).Lie(2, maintenant - kEnCoursUs).Pas()) return;
    const int64_t id = ancienne.Entier(0);
    TTransaction t(*base_);
    for (const char* table : {"tics", "voies", "formules"})
      TRequete(*base_, std::string("DELETE FROM ") + table + " WHERE marche = ?").Lie(1, id).Pas();
    TRequete(*base_, "DELETE FROM marches WHERE id = ?").Lie(1, id).Pas();
    t.Valide();
    base_->Execute("PRAGMA incremental_vacuum");
  }
}

void TEnregistreur::Finit() {
  if (base_ == nullptr || marche_ == 0) return;
  try {
    const int64_t maintenant = Microsecondes(std::chrono::system_clock::now());
    TRequete(*base_, "UPDATE marches SET fin = ?, vu = ?, tics = ? WHERE id = ?")
        .Lie(1, maintenant)
        .Lie(2, maintenant)
        .Lie(3, tics_)
        .Lie(4, marche_)
        .Pas();
  } catch (const TErreurSqlite&) {
    // La marche reste « interrompue », finie à son dernier commit.
  }
  base_.reset();
}

}  // namespace enregistrement
