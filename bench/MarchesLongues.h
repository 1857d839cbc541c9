// Marches des bancs : 28 voies (8 EA, 4 SA, 8 EB, 8 SB) aux valeurs changeantes, et de longues
// marches écrites une fois par l'écrivain, gardées dans $TMPDIR d'un lancement à l'autre.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Voies.h"
#include "enregistrement/Ecrivain.h"
#include "enregistrement/Lecture.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"
#include "releve/DescriptionVoies.h"
#include "releve/Releve.h"

namespace banc {

// Builds synthetic recordings in which channel values depend only on the tick number. Marche24h
// and Marche7j get a path from MarcheLongue, which either accepts the file already on disk or
// sends one description, then each tick from Vingt8Voies, through the writer into a temporary
// database that takes the final name once complete. The recording is then read back as marche 1.
inline releve::TReleve Vingt8Voies(int n, std::chrono::system_clock::time_point t0) {
  releve::TReleve r;
  r.instant = t0 + std::chrono::milliseconds(200) * n;
  r.secondes = n * 0.2;
  for (int i = 0; i < 8; ++i) r.NoteEA(i, std::sin(n * 0.01 + i) * 10, n * 0.5 + i);
  for (int i = 0; i < 4; ++i) r.NoteSA(i, i * 1.5);
  // EB i is bit i of n and SB i is bit i + 1: n = 5 sets EB 0 and 2, and SB 1.
  for (int i = 0; i < 8; ++i) r.NoteEB(i, (n >> i) & 1), r.NoteSB(i, (n >> (i + 1)) & 1);
  return r;
}

inline releve::TDescriptionVoies Description(uint64_t chargement) {
  releve::TDescriptionVoies d;
  d.chargement = chargement;
  d.detail = "banc";
  d.pilote = "/opt/pilotes/banc.so";
  for (common::TGenre g : {common::TGenre::EA, common::TGenre::SA, common::TGenre::EB, common::TGenre::SB})
    for (int i = 0; i < common::NbPlaces(g); ++i)
      d.voies.push_back({g, i, "voie " + std::to_string(i), g == common::TGenre::EA ? "x" : ""});
  return d;
}

// Une marche de `tics` tics de 28 voies, écrite par l'écrivain en grosses transactions, gardée
// d'un lancement à l'autre (refaite si le schéma a changé).
inline std::string MarcheLongue(int64_t tics) {
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "lumo-banc-marches";
  const std::filesystem::path chemin = dossier / ("marche-" + std::to_string(tics) + ".sqlite");
  // A TErreurSqlite raised during this check means there is no usable file, and falls through to a
  // rebuild.
  try {
    enregistrement::TLecture lecture(chemin.string());
    const auto m = lecture.Marche(1);
    enregistrement::TBase& base = lecture.Base();
    if (m && m->tics == tics && enregistrement::VersionFichier(base) == enregistrement::kVersionSchema)
      return chemin.string();
  } catch (const enregistrement::TErreurSqlite&) {
  }
  std::filesystem::create_directories(dossier);
  const std::filesystem::path neuf = dossier / "neuf.sqlite";
  // An interrupted run may have left these behind; an old -wal must not sit beside a new database
  // of the same name.
  for (const char* suffixe : {"", "-wal", "-shm"}) std::filesystem::remove(neuf.string() + suffixe);
  {
    enregistrement::TBase base(neuf.string(), enregistrement::TBase::TMode::Ecriture);
    enregistrement::PrepareSchema(base);
    base.Execute("PRAGMA synchronous = OFF");
    enregistrement::TEcrivain ecrivain;
    // Starting eight days back keeps even the 7-day recording entirely in the past.
    const auto t0 = std::chrono::system_clock::now() - std::chrono::hours(24 * 8);
    std::vector<enregistrement::TElement> lot;
    lot.emplace_back(enregistrement::TDescriptionDatee{Description(1), t0});
    for (int64_t n = 0; n < tics; ++n) {
      lot.emplace_back(Vingt8Voies(static_cast<int>(n), t0));
      // The description counts towards the first lot, which therefore holds 49,999 ticks; the
      // second condition flushes the final, shorter lot.
      if (lot.size() == 50'000 || n + 1 == tics) {
        enregistrement::TTransaction t(base);
        ecrivain.Ecrit(base, lot, enregistrement::Microsecondes(t0));
        t.Valide();
        lot.clear();
      }
    }
    // The end falls one 200 ms period after the last tick, whose number is tics - 1.
    ecrivain.Finit(base, enregistrement::Microsecondes(t0 + std::chrono::milliseconds(200) * tics));
    // Folds the journal into the main file, because the rename below moves that file alone.
    base.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  std::filesystem::rename(neuf, chemin);
  return chemin.string();
}

// 24 heures et 7 jours de tics à 200 ms.
inline const std::string& Marche24h() {
  static const std::string base = MarcheLongue(int64_t{24} * 3600 * 5);
  return base;
}

inline const std::string& Marche7j() {
  static const std::string base = MarcheLongue(int64_t{7} * 24 * 3600 * 5);
  return base;
}

}  // namespace banc
