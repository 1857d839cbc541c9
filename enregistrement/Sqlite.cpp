/*
 * Wraps one SQLite connection, its prepared statements and its transactions in objects that free
 * their handles on destruction and turn error codes into exceptions. Errors after opening are
 * raised by TBase::Leve, which reads the connection's last error. A TRequete or TTransaction keeps
 * a reference to its TBase, which must outlive it; a statement is bound, then stepped, and its
 * columns are read while Pas has just returned true.
 */
#include "enregistrement/Sqlite.h"

#include <sqlite3.h>

namespace enregistrement {

TErreurSqlite::TErreurSqlite(int code, const std::string& message, int systeme)
    : std::runtime_error(message), code(code), systeme(systeme) {}

bool TErreurSqlite::Abimee() const {
  // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, gives 267 & 0xff = 11,
  // SQLITE_CORRUPT.
  const int primaire = code & 0xff;
  return primaire == SQLITE_CORRUPT || primaire == SQLITE_NOTADB;
}

TBase::TBase(const std::string& chemin, TMode mode, int attenteMs) {
  const int drapeaux = mode == TMode::LectureSeule
                           ? SQLITE_OPEN_READONLY
                           : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // With NOMUTEX, two threads must not use this connection at the same time.
  const int code = sqlite3_open_v2(chemin.c_str(), &base_, drapeaux | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    // SQLite may return a handle even when opening fails. The message is copied before the close
    // frees it, and the close happens here because a throwing constructor runs no destructor.
    const std::string message = base_ != nullptr ? sqlite3_errmsg(base_) : sqlite3_errstr(code);
    const int etendu = base_ != nullptr ? sqlite3_extended_errcode(base_) : code;
    sqlite3_close_v2(base_);
    base_ = nullptr;
    throw TErreurSqlite(etendu, message);
  }
  sqlite3_extended_result_codes(base_, 1);
  sqlite3_busy_timeout(base_, attenteMs);
}

TBase::~TBase() { sqlite3_close_v2(base_); }

void TBase::Leve(int code) const {
  throw TErreurSqlite(sqlite3_extended_errcode(base_) != 0 ? sqlite3_extended_errcode(base_) : code,
                      sqlite3_errmsg(base_), sqlite3_system_errno(base_));
}

void TBase::Execute(std::string_view sql) {
  const std::string texte(sql);
  const int code = sqlite3_exec(base_, texte.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Leve(code);
}

int64_t TBase::DernierId() const { return sqlite3_last_insert_rowid(base_); }

int64_t TBase::Changements() const { return sqlite3_changes(base_); }

int64_t TBase::Taille() {
  TRequete pages(*this, "PRAGMA page_count");
  TRequete taille(*this, "PRAGMA page_size");
  if (!pages.Pas() || !taille.Pas()) return 0;
  return pages.Entier(0) * taille.Entier(0);
}

TRequete::TRequete(TBase& base, std::string_view sql) : base_(base) {
  const int code = sqlite3_prepare_v2(base.Poignee(), sql.data(), static_cast<int>(sql.size()),
                                      &requete_, nullptr);
  if (code != SQLITE_OK) base.Leve(code);
}

TRequete::~TRequete() { sqlite3_finalize(requete_); }

TRequete& TRequete::Lie(int n, int64_t valeur) {
  if (const int code = sqlite3_bind_int64(requete_, n, valeur); code != SQLITE_OK) base_.Leve(code);
  return *this;
}

TRequete& TRequete::Lie(int n, double valeur) {
  if (const int code = sqlite3_bind_double(requete_, n, valeur); code != SQLITE_OK) base_.Leve(code);
  return *this;
}

TRequete& TRequete::Lie(int n, std::string_view texte) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before Pas.
  const int code = sqlite3_bind_text64(requete_, n, texte.data(), texte.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
  if (code != SQLITE_OK) base_.Leve(code);
  return *this;
}

TRequete& TRequete::LieBlob(int n, std::span<const uint8_t> octets) {
  const int code = sqlite3_bind_blob64(requete_, n, octets.data(), octets.size(), SQLITE_TRANSIENT);
  if (code != SQLITE_OK) base_.Leve(code);
  return *this;
}

bool TRequete::Pas() {
  const int code = sqlite3_step(requete_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  sqlite3_reset(requete_);
  base_.Leve(code);
}

void TRequete::Remet() { sqlite3_reset(requete_); }

bool TRequete::Nulle(int c) const { return sqlite3_column_type(requete_, c) == SQLITE_NULL; }
int64_t TRequete::Entier(int c) const { return sqlite3_column_int64(requete_, c); }
double TRequete::Reel(int c) const { return sqlite3_column_double(requete_, c); }

std::string TRequete::Texte(int c) const {
  // The text is fetched before its length, since sqlite3_column_text may convert the value and
  // change its byte count.
  const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(requete_, c));
  return texte != nullptr ? std::string(texte, static_cast<std::size_t>(sqlite3_column_bytes(requete_, c)))
                          : std::string();
}

std::span<const uint8_t> TRequete::Blob(int c) const {
  const auto* octets = static_cast<const uint8_t*>(sqlite3_column_blob(requete_, c));
  // The span points into SQLite's memory and holds at most until the next Pas, Remet or the
  // statement's end.
  return {octets, octets != nullptr ? static_cast<std::size_t>(sqlite3_column_bytes(requete_, c)) : 0u};
}

TTransaction::TTransaction(TBase& base) : base_(base) { base_.Execute("BEGIN IMMEDIATE"); }

TTransaction::~TTransaction() {
  // Called directly, not through Execute, because an exception must not leave a destructor.
  if (!finie_) sqlite3_exec(base_.Poignee(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void TTransaction::Valide() {
  // If COMMIT throws, finie_ stays false and the destructor still rolls back.
  base_.Execute("COMMIT");
  finie_ = true;
}

}  // namespace enregistrement
