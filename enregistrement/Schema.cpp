#include "enregistrement/Schema.h"

#include "enregistrement/Sqlite.h"

namespace enregistrement {

bool PrepareSchema(TBase& base) {
  // Sur une base vide, le nettoyage incrémental doit précéder la première table.
  base.Execute("PRAGMA auto_vacuum = INCREMENTAL");
  base.Execute("PRAGMA journal_mode = WAL");
  // Chaque commit (un par seconde au plus) va jusqu'au disque : une coupure de courant ne perd
  // que la dernière seconde.
  base.Execute("PRAGMA synchronous = FULL");
  TTransaction t(base);
  TRequete version(base, "PRAGMA user_version");
  const int64_t trouvee = version.Pas() ? version.Entier(0) : 0;
  if (trouvee > kVersionSchema) return false;
  base.Execute(R"(
    CREATE TABLE IF NOT EXISTS marches (
      id INTEGER PRIMARY KEY,
      debut INTEGER NOT NULL,
      fin INTEGER,
      vu INTEGER NOT NULL,
      pilote TEXT NOT NULL,
      detail TEXT NOT NULL,
      tics INTEGER NOT NULL DEFAULT 0);
    CREATE TABLE IF NOT EXISTS voies (
      marche INTEGER NOT NULL,
      genre INTEGER NOT NULL,
      indice INTEGER NOT NULL,
      nom TEXT NOT NULL,
      PRIMARY KEY (marche, genre, indice)) WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS formules (
      marche INTEGER NOT NULL,
      instant INTEGER NOT NULL,
      indice INTEGER NOT NULL,
      texte TEXT NOT NULL);
    CREATE INDEX IF NOT EXISTS formules_marche ON formules (marche, instant);
    CREATE TABLE IF NOT EXISTS tics (
      marche INTEGER NOT NULL,
      n INTEGER NOT NULL,
      instant INTEGER NOT NULL,
      valeurs BLOB NOT NULL,
      PRIMARY KEY (marche, n)) WITHOUT ROWID;
  )");
  if (trouvee < kVersionSchema) base.Execute("PRAGMA user_version = 1");
  t.Valide();
  return true;
}

int64_t Microsecondes(std::chrono::system_clock::time_point instant) {
  return std::chrono::duration_cast<std::chrono::microseconds>(instant.time_since_epoch()).count();
}

std::chrono::system_clock::time_point Instant(int64_t microsecondes) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::microseconds(microsecondes)));
}

}  // namespace enregistrement
