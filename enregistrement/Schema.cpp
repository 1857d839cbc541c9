#include "enregistrement/Schema.h"

#include <array>
#include <string>

#include "enregistrement/Requetes.h"

namespace enregistrement {
namespace {

// kEtapes[k] mène un fichier de la version k à k + 1. Une étape ne fait qu'ajouter : les
// lecteurs lisent encore un fichier plus ancien qu'ils n'écrivent pas.
using TEtape = void (*)(TBase&);
constexpr std::array<TEtape, kVersionSchema> kEtapes = {
    // 0 → 1 : les tables d'un fichier vide (IF NOT EXISTS, comme l'a toujours fait la
    // première version).
    [](TBase& base) {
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
    },
    // 1 → 2 : le fichier se dit de Lumo (file(1), outils de SQLite) ; la liste des marches et
    // la rétention les prennent dans l'ordre de leur début sans les trier à chaque fois.
    [](TBase& base) {
      base.Execute("PRAGMA application_id = " + std::to_string(kApplicationLumo));
      base.Execute("CREATE INDEX marches_debut ON marches (debut)");
    },
    // 2 → 3 : les résumés des blocs de tics (Resume.h), que l'aperçu lit au lieu de chaque
    // tic ; `resumee` dit ceux d'une marche tous écrits (les marches d'avant : à construire).
    [](TBase& base) {
      base.Execute(R"(
        CREATE TABLE resumes (
          marche INTEGER NOT NULL,
          niveau INTEGER NOT NULL,
          bloc INTEGER NOT NULL,
          tics INTEGER NOT NULL,
          premier INTEGER NOT NULL,
          dernier INTEGER NOT NULL,
          valeurs BLOB NOT NULL,
          PRIMARY KEY (marche, niveau, bloc)) WITHOUT ROWID;
        ALTER TABLE marches ADD COLUMN resumee INTEGER NOT NULL DEFAULT 0;
      )");
    },
    // 3 → 4 : les marches des postes enregistrées par la salle : le nom du poste et l'identifiant
    // de la marche chez lui (NULL pour une marche du programme lui-même), par lesquels la salle
    // retrouve la sienne, une seule par paire.
    [](TBase& base) {
      base.Execute(R"(
        ALTER TABLE marches ADD COLUMN poste TEXT;
        ALTER TABLE marches ADD COLUMN marche_poste INTEGER;
        CREATE UNIQUE INDEX marches_poste ON marches (poste, marche_poste);
      )");
    },
};

}  // namespace

TSchemaPlusRecent::TSchemaPlusRecent(int64_t version)
    : TErreurSqlite(1 /* SQLITE_ERROR */, kRaisonPlusRecente), version(version) {}

int64_t VersionFichier(TBase& base) {
  TRequete version(base, sql::kVersion);
  return version.Pas() ? version.Entier(0) : 0;
}

bool PrepareSchema(TBase& base) {
  // Avant tout pragma qui écrirait (journal, nettoyage) : un fichier plus récent reste intact.
  if (VersionFichier(base) > kVersionSchema) return false;
  // Sur une base vide, le nettoyage incrémental doit précéder la première table.
  base.Execute("PRAGMA auto_vacuum = INCREMENTAL");
  base.Execute("PRAGMA journal_mode = WAL");
  // Chaque commit (un par seconde au plus) va jusqu'au disque : une coupure de courant ne perd
  // que la dernière seconde.
  base.Execute("PRAGMA synchronous = FULL");
  // Toutes les étapes et la version en une transaction : un autre programme qui ouvre le même
  // fichier voit l'ancienne version ou la nouvelle, jamais l'entre-deux ; relue sous le verrou,
  // car il a pu monter le fichier entre-temps.
  TTransaction t(base);
  const int64_t trouvee = VersionFichier(base);
  if (trouvee > kVersionSchema) return false;
  if (trouvee == kVersionSchema) return true;
  for (int64_t k = trouvee < 0 ? 0 : trouvee; k < kVersionSchema; ++k) kEtapes[static_cast<std::size_t>(k)](base);
  base.Execute("PRAGMA user_version = " + std::to_string(kVersionSchema));
  t.Valide();
  return true;
}

void VerifieVersion(TBase& base) {
  if (const int64_t version = VersionFichier(base); version > kVersionSchema) throw TSchemaPlusRecent(version);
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
