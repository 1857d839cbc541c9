/*
 * Decides what follows a failed write and moves a damaged database aside. Juge sorts an error into
 * one of three outcomes; Panne then keeps EssaiPermis false until prochainEssai_, and Reussite
 * clears the state. The failure message goes out only on entering a failure, so repeated errors
 * stay silent. No lock guards this state.
 */
#include "enregistrement/Pannes.h"

#include <sqlite3.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/HeureLocale.h"
#include "enregistrement/Sqlite.h"

namespace enregistrement {
namespace {

namespace fs = std::filesystem;

// Going through char8_t makes the path read as UTF-8 on every platform; on Windows, plain char
// would be taken in the system code page.
fs::path CheminFs(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8(const fs::path& chemin) {
  const std::u8string texte = chemin.u8string();
  return std::string(texte.begin(), texte.end());
}

std::string Raison(const TErreurSqlite& e) {
  // Une écriture refusée faute de place (ENOSPC), ou au-delà de la taille permise (EFBIG).
  if ((e.code & 0xff) == SQLITE_IOERR && (e.systeme == ENOSPC || e.systeme == EFBIG))
    return "disque plein";
  // Extended SQLite codes keep the primary code in their low byte: SQLITE_IOERR_WRITE, 778, gives
  // 10, SQLITE_IOERR.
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
fs::path NomDeCote(const fs::path& chemin, std::chrono::system_clock::time_point date) {
  const std::time_t maintenant = std::chrono::system_clock::to_time_t(date);
  std::tm t{};
  common::HeureLocale(maintenant, t);
  char texte[32];
  std::strftime(texte, sizeof texte, "%Y%m%d-%H%M%S", &t);
  fs::path nom = chemin;
  nom += std::string(".abime-") + texte;
  std::error_code e;
  // The suffixes go -2, -3 and so on. With an error_code, exists answers false on failure, so an
  // unreadable folder ends the loop.
  for (int n = 2; fs::exists(nom, e); ++n) {
    nom = chemin;
    nom += std::string(".abime-") + texte + "-" + std::to_string(n);
  }
  return nom;
}

}  // namespace

TPannes::TPannes(std::string chemin, std::chrono::milliseconds reprise, std::shared_ptr<const THorloge> horloge,
                 std::function<void(std::string)> annonce)
    : chemin_(std::move(chemin)), reprise_(reprise), horloge_(std::move(horloge)), annonce_(std::move(annonce)) {}

bool TPannes::EssaiPermis() const { return !enPanne_ || horloge_->Maintenant() >= prochainEssai_; }

bool TPannes::Reussite() {
  occupeeDepuis_.reset();
  // Gives back the old state while clearing it: true only for the first success after a failure.
  return std::exchange(enPanne_, false);
}

TPannes::TSuite TPannes::Juge(const TErreurSqlite& e) {
  if (e.Abimee()) return TSuite::MetDeCote;
  // Base tenue par un autre programme (qui écrit, ou retire de vieilles marches) : le lot
  // attend le prochain essai, sans rien dire tant que cela ne dure pas.
  const int primaire = e.code & 0xff;
  if ((primaire == SQLITE_BUSY || primaire == SQLITE_LOCKED) && !enPanne_) {
    const auto maintenant = horloge_->Maintenant();
    // Only the first busy error of a spell starts the count: refusals at 0 and 20 s return Attend,
    // one at 30 s becomes a failure.
    if (!occupeeDepuis_) occupeeDepuis_ = maintenant;
    if (maintenant - *occupeeDepuis_ < kOccupeeSansMessage) return TSuite::Attend;
  }
  // Cleared so that a later busy spell gets its full delay again.
  occupeeDepuis_.reset();
  Panne(Raison(e));
  return TSuite::Panne;
}

void TPannes::Panne(const std::string& raison) {
  const bool nouvelle = !enPanne_;
  enPanne_ = true;
  // Pushed back at each failure, even a silent one, so the next try is a full reprise_ after the
  // latest error.
  prochainEssai_ = horloge_->Maintenant() + reprise_;
  if (!nouvelle) return;
  annonce_("Enregistrement suspendu : " + raison + " (" + chemin_ +
           "). Les mesures continuent ; l'enregistrement reprendra dès que possible.");
}

void TPannes::Refuse(const std::string& raison) {
  Panne(raison);
  // Must come after Panne, which sets its own time. The clock does not reach max(), so EssaiPermis
  // stays false.
  prochainEssai_ = std::chrono::steady_clock::time_point::max();
}

bool TPannes::MetDeCote() {
  const fs::path chemin = CheminFs(chemin_);
  const fs::path cote = NomDeCote(chemin, horloge_->Date());
  std::error_code e;
  fs::rename(chemin, cote, e);
  if (e) {
    Panne("fichier abîmé, qui ne peut être mis de côté (" + e.message() + ")");
    return false;
  }
  // SQLite finds these files by the database's name: they must follow the old base, or they would
  // sit beside the new one. Errors are ignored, since either may be absent.
  for (const char* suffixe : {"-wal", "-shm"}) {
    fs::path annexe = chemin, annexeCote = cote;
    annexe += suffixe;
    annexeCote += suffixe;
    fs::rename(annexe, annexeCote, e);
  }
  annonce_("Le fichier des enregistrements " + chemin_ + " était abîmé : il est gardé sous " + Utf8(cote) +
           " et un nouveau fichier commence.");
  return true;
}

std::string TPannes::MessageReprise(std::size_t perdus) {
  return "L'enregistrement a repris ; " + std::to_string(perdus) + " tics de la panne n'ont pu être gardés.";
}

}  // namespace enregistrement
