// Enregistrement : coût d'un tic du simulateur sans enregistrement, puis avec (même programme),
// sur un disque normal et sur un disque rendu lent (chaque écriture retenue par un verrou que
// le banc tient) ; ce que l'enregistrement ajoute au tic, seul ; octets par heure pour 28 voies ; lister 1 000 marches ; le tableau CSV et
// l'aperçu d'une marche de 24 heures et de 7 jours, entière et zoomée sur une heure ; le travail
// de l'écrivain par tic, avec et sans les résumés. Les tics sont espacés de 2 ms, seul le tic
// est chronométré. Les marches longues sont écrites une fois, gardées dans $TMPDIR.
// Usage : bench_enregistrement [--benchmark_…] ; dossier de travail : $TMPDIR.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "FenetreBanc.h"
#include "MarchesLongues.h"
#include "enregistrement/Apercu.h"
#include "enregistrement/Ecrivain.h"
#include "enregistrement/Lecture.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"
#include "monitor/Panneau.h"
#include "programme/Enregistrement.h"
#include "web/Marches.h"

namespace {

using common::TGenre;
namespace fs = std::filesystem;

fs::path Dossier(const std::string& nom) {
  const fs::path d = fs::temp_directory_path() / ("lumo-banc-" + nom);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Un tic du simulateur ; arg 0 : sans enregistrement, 1 : avec, 2 : avec un disque lent (une
// transaction d'un autre programme tient la base 3 s sur 4 : chaque commit attend).
void BM_Tic(benchmark::State& etat) {
  const fs::path dossier = Dossier("tic");
  FenetreBanc fenetre;
  monitor::TPanneau panneau(fenetre);
  std::unique_ptr<programme::TEnregistrement> enregistrement;
  enregistrement::TReglages reglages;
  reglages.chemin = (dossier / "enregistrements.sqlite").string();
  if (etat.range(0) > 0)
    enregistrement = std::make_unique<programme::TEnregistrement>(panneau, reglages, nullptr);
  panneau.choixpiloteClick();
  std::atomic<bool> fin{false};
  std::thread gene;
  if (etat.range(0) == 2) {
    gene = std::thread([&] {
      enregistrement::TBase autre(reglages.chemin, enregistrement::TBase::TMode::Ecriture, 60000);
      while (!fin) {
        autre.Execute("BEGIN IMMEDIATE");
        for (int k = 0; k < 30 && !fin; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        autre.Execute("COMMIT");
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      }
    });
  }
  for (auto _ : etat) {
    panneau.Timer1Timer();
    etat.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    etat.ResumeTiming();
  }
  fin = true;
  if (gene.joinable()) gene.join();
  enregistrement.reset();
}
BENCHMARK(BM_Tic)->Arg(0)->Arg(1)->Arg(2)->Iterations(3000)->Unit(benchmark::kMicrosecond);



// Écrit `tics` tics de 28 voies dans une marche neuve (par lots, comme le fil d'écriture).
void Remplit(const std::string& base, int tics, uint64_t chargement) {
  enregistrement::TReglages r;
  r.chemin = base;
  enregistrement::TEnregistreur e(r);
  e.Decris(banc::Description(chargement));
  const auto t0 = std::chrono::system_clock::now() - std::chrono::hours(25);
  for (int n = 0; n < tics; ++n) {
    e.Ajoute(banc::Vingt8Voies(n, t0));
    if (n % 5000 == 4999) e.Vide();
  }
  e.Vide();
}

// Ce que l'enregistrement ajoute au tic, seul : le relevé de 28 voies remis au fil d'écriture
// (qui écrit pendant ce temps dans une vraie base) et le message regardé. Chronométré à la main,
// pour laisser hors mesure la construction du relevé et la pause entre les tics.
void BM_AjouteAuTic(benchmark::State& etat) {
  const fs::path dossier = Dossier("ajoute");
  enregistrement::TReglages r;
  r.chemin = (dossier / "enregistrements.sqlite").string();
  enregistrement::TEnregistreur e(r);
  e.Decris(banc::Description(1));
  const auto t0 = std::chrono::system_clock::now();
  int n = 0;
  for (auto _ : etat) {
    const releve::TReleve releve = banc::Vingt8Voies(++n, t0);
    const auto debut = std::chrono::steady_clock::now();
    e.Ajoute(releve);
    benchmark::DoNotOptimize(e.Message());
    const auto fin = std::chrono::steady_clock::now();
    etat.SetIterationTime(std::chrono::duration<double>(fin - debut).count());
    if (etat.range(0) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(etat.range(0)));
  }
}
BENCHMARK(BM_AjouteAuTic)->Arg(0)->Arg(2)->Iterations(3000)->UseManualTime()->Unit(benchmark::kNanosecond);

// Une heure de tics de 28 voies : octets ajoutés au fichier (journal replié).
void BM_OctetsParHeure(benchmark::State& etat) {
  for (auto _ : etat) {
    const fs::path dossier = Dossier("heure");
    const std::string base = (dossier / "enregistrements.sqlite").string();
    Remplit(base, 1, 1);
    { enregistrement::TBase b(base, enregistrement::TBase::TMode::Ecriture); b.Execute("PRAGMA wal_checkpoint(TRUNCATE)"); }
    const auto avant = fs::file_size(base);
    Remplit(base, 18000, 2);
    { enregistrement::TBase b(base, enregistrement::TBase::TMode::Ecriture); b.Execute("PRAGMA wal_checkpoint(TRUNCATE)"); }
    etat.counters["octets_par_heure"] = static_cast<double>(fs::file_size(base) - avant);
  }
}
BENCHMARK(BM_OctetsParHeure)->Iterations(1)->Unit(benchmark::kMillisecond);

// Lister 1 000 marches (la requête de /api/marches et son JSON).
void BM_Lister1000Marches(benchmark::State& etat) {
  const fs::path dossier = Dossier("mille");
  const std::string base = (dossier / "enregistrements.sqlite").string();
  {
    enregistrement::TReglages r;
    r.chemin = base;
    enregistrement::TEnregistreur e(r);
    for (uint64_t k = 1; k <= 1000; ++k) {
      e.Decris(banc::Description(k));
      e.Ajoute(banc::Vingt8Voies(0, std::chrono::system_clock::now()));
    }
    e.Vide();
  }
  for (auto _ : etat) {
    enregistrement::TLecture lecture(base);
    benchmark::DoNotOptimize(web::JsonMarches(lecture.Marches()));
  }
}
BENCHMARK(BM_Lister1000Marches)->Unit(benchmark::kMillisecond);



void BM_Csv24h(benchmark::State& etat) {
  const std::string& base = banc::Marche24h();
  for (auto _ : etat) {
    tableaux::TTableauMarche tableau(base, 1);
    std::size_t octets = 0, plusGrand = 0;
    while (std::optional<std::string> m = tableau.Morceau()) {
      octets += m->size();
      plusGrand = std::max(plusGrand, m->size());
    }
    etat.counters["octets"] = static_cast<double>(octets);
    etat.counters["plus_grand_morceau"] = static_cast<double>(plusGrand);
  }
}
BENCHMARK(BM_Csv24h)->Iterations(2)->Unit(benchmark::kMillisecond);

// L'aperçu sur 1 000 colonnes ; arg 0 : 24 heures ou 7 jours ; arg 1 : la marche entière, ou
// une heure en son milieu ; arg 2 : 1 avec son JSON (la réponse de la vue web).
void BM_Apercu(benchmark::State& etat) {
  const std::string& base = etat.range(0) == 0 ? banc::Marche24h() : banc::Marche7j();
  enregistrement::TLecture bornes(base);
  int64_t debut = 0, fin = 0;
  bornes.Bornes(1, debut, fin);
  const int64_t milieu = debut + (fin - debut) / 2;
  const int64_t de = etat.range(1) == 0 ? 0 : milieu, a = etat.range(1) == 0 ? 0 : milieu + int64_t{3600} * 1'000'000;
  std::optional<enregistrement::TLecture> gardee;
  for (auto _ : etat) {
    std::optional<enregistrement::TLecture> neuve;
    enregistrement::TLecture& lecture = etat.range(3) != 0 ? (gardee ? *gardee : gardee.emplace(base)) : neuve.emplace(base);
    const enregistrement::TApercu apercu = enregistrement::Apercu(lecture, 1, 1000, de, a);
    if (etat.range(2) != 0) benchmark::DoNotOptimize(web::JsonApercu(apercu));
    etat.counters["tics"] = static_cast<double>(apercu.tics);
  }
}
BENCHMARK(BM_Apercu)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// Le travail de l'écrivain pour un tic de 28 voies (serrer, insérer, et les résumés avec arg 1),
// dans une transaction de 1 000 tics comme un lot ; le commit hors mesure.
void BM_EcritTic(benchmark::State& etat) {
  const fs::path dossier = Dossier("ecrit");
  enregistrement::TBase base((dossier / "enregistrements.sqlite").string(), enregistrement::TBase::TMode::Ecriture);
  enregistrement::PrepareSchema(base);
  enregistrement::TEcrivain ecrivain(etat.range(0) != 0);
  const auto t0 = std::chrono::system_clock::now();
  std::vector<enregistrement::TElement> lot{enregistrement::TDescriptionDatee{banc::Description(1), t0}};
  auto t = std::make_unique<enregistrement::TTransaction>(base);
  int n = 0;
  for (auto _ : etat) {
    lot.emplace_back(banc::Vingt8Voies(++n, t0));
    ecrivain.Ecrit(base, lot, enregistrement::Microsecondes(t0));
    lot.clear();
    if (n % 1000 == 0) {
      etat.PauseTiming();
      t->Valide();
      t = std::make_unique<enregistrement::TTransaction>(base);
      etat.ResumeTiming();
    }
  }
  t->Valide();
}
BENCHMARK(BM_EcritTic)->Arg(0)->Arg(1)->Iterations(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
