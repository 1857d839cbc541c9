// Le tic de la vraie fenêtre Qt (hors écran), le simulateur chargé, sans puis avec
// l'enregistrement : Timer1Timer seul chronométré, les événements (dessin compris) traités
// entre deux tics, espacés de 2 ms.
// Usage : bench_fenetre [--benchmark_…] ; dossier de travail : $TMPDIR.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "shell/Ulumo1.h"

namespace {

namespace fs = std::filesystem;

// arg 0 : sans enregistrement, 1 : avec.
void BM_TicFenetre(benchmark::State& etat) {
  const fs::path dossier = fs::temp_directory_path() / "lumo-banc-fenetre";
  fs::remove_all(dossier);
  fs::create_directories(dossier);
  TForm1 fenetre;
  if (etat.range(0) > 0) {
    enregistrement::TReglages reglages;
    reglages.chemin = (dossier / "enregistrements.sqlite").string();
    fenetre.Programme().Enregistre(reglages);
  }
  fenetre.show();
  // La confirmation du chargement, répondue dès qu'elle est montrée.
  QTimer reponse;
  QObject::connect(&reponse, &QTimer::timeout, [] {
    if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      boite->buttons().front()->click();
  });
  reponse.start(10);
  fenetre.Programme().ChargeAuDepart(std::string(LUMO_DOSSIER_PILOTES) + "/simulateur.so");
  reponse.stop();
  for (auto _ : etat) {
    const auto debut = std::chrono::steady_clock::now();
    fenetre.Panneau().Timer1Timer();
    etat.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
BENCHMARK(BM_TicFenetre)->Arg(0)->Arg(1)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
