// La salle : écrire une heure de dix postes (28 voies, un tic toutes les 200 ms chacun) par
// l'enregistreur de la salle, en tics par seconde ; puis le tableau de la salle sur cette heure
// au pas de 200 ms, 1 s et 1 min (les tics parcourus, ou cherchés ligne par ligne).
// Usage : bench_salle_enregistrement [--benchmark_…] ; dossier de travail : $TMPDIR.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "enregistrement/EnregistreurSalle.h"
#include "enregistrement/Schema.h"
#include "tableaux/TableauSalle.h"

namespace {

namespace fs = std::filesystem;
using common::TGenre;

constexpr int kPostes = 10;
constexpr int64_t kTicsParPoste = 18'000;  // une heure à 200 ms
constexpr int64_t kT0 = 1'750'000'000'000'000;

releve::TDescriptionVoies Voies() {
  releve::TDescriptionVoies d;
  d.chargement = 1;
  d.pilote = "/opt/pilotes/simulateur.so";
  d.detail = "simulateur";
  for (TGenre g : {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB})
    for (int i = 0; i < common::NbPlaces(g); ++i) d.voies.push_back({g, i, "v" + std::to_string(i), "x"});
  return d;
}

fs::path Dossier() {
  const fs::path d = fs::temp_directory_path() / "lumo-banc-salle";
  fs::create_directories(d);
  return d;
}

void Remplit(const std::string& chemin) {
  enregistrement::TReglages r;
  r.chemin = chemin;
  enregistrement::TEnregistreurSalle e(r);
  for (int p = 0; p < kPostes; ++p) e.Decris({"banc-" + std::to_string(p), 1, Voies(), enregistrement::Instant(kT0)});
  for (int64_t n = 1; n <= kTicsParPoste; ++n) {
    for (int p = 0; p < kPostes; ++p) {
      enregistrement::TRelevePoste t{"banc-" + std::to_string(p), 1, static_cast<uint64_t>(n), {}};
      t.releve.instant = enregistrement::Instant(kT0 + n * 200'000 + p * 1000);
      for (int i = 0; i < 8; ++i) t.releve.NoteEA(i, std::sin(static_cast<double>(n + i)));
      for (int i = 0; i < 4; ++i) t.releve.NoteSA(i, i);
      for (int i = 0; i < 8; ++i) t.releve.NoteEB(i, static_cast<int32_t>((n >> i) & 1));
      for (int i = 0; i < 8; ++i) t.releve.NoteSB(i, 0);
      e.Ajoute(std::move(t));
    }
    if (n % 5000 == 0) e.Vide();  // la file bornée d'une panne n'est pas en jeu
  }
  e.Vide();
}

// L'heure de la salle, écrite une fois, gardée dans $TMPDIR.
const std::string& Salle() {
  static const std::string chemin = [] {
    const std::string c = (Dossier() / "salle.sqlite").string();
    if (!fs::exists(c)) Remplit(c);
    return c;
  }();
  return chemin;
}

void BM_EcritUneHeure(benchmark::State& etat) {
  const std::string chemin = (Dossier() / "ecrite.sqlite").string();
  for (auto _ : etat) {
    for (const char* suffixe : {"", "-wal", "-shm"}) fs::remove(chemin + suffixe);
    Remplit(chemin);
    etat.counters["tics_par_s"] =
        benchmark::Counter(static_cast<double>(kPostes * kTicsParPoste), benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_EcritUneHeure)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// arg : le pas en ms.
void BM_TableauUneHeure(benchmark::State& etat) {
  const int64_t pas = etat.range(0);
  const std::string& base = Salle();
  for (auto _ : etat) {
    tableaux::TTableauSalle tableau(base, {kT0, kT0 + 3'600'000'000, pas * 1000});
    std::size_t octets = 0;
    while (std::optional<std::string> m = tableau.Morceau()) octets += m->size();
    etat.counters["octets"] = static_cast<double>(octets);
  }
}
BENCHMARK(BM_TableauUneHeure)->Arg(200)->Arg(1000)->Arg(60'000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
