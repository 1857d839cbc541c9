// Le tic de la vraie fenêtre Qt (hors écran), le simulateur chargé, sans puis avec
// l'enregistrement, puis avec aussi le poste MQTT (courtier mosquitto démarré par le banc) :
// Timer1Timer seul chronométré (temps de processeur de son fil), les événements (dessin compris)
// traités entre deux tics, espacés de 2 ms.
// Usage : bench_fenetre [--benchmark_…] ; dossier de travail : $TMPDIR.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <thread>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "shell/Ulumo1.h"

namespace {

namespace fs = std::filesystem;

// arg 0 : sans enregistrement, 1 : avec, 2 : avec, et le poste MQTT.
void BM_TicFenetre(benchmark::State& etat) {
  const fs::path dossier = fs::temp_directory_path() / "lumo-banc-fenetre";
  const std::string courtier = (dossier / "courtier").string();
  fs::remove_all(dossier);
  fs::create_directories(dossier);
  struct TArret {  // le courtier arrêté après la fenêtre, et son poste
    std::string dossier;
    ~TArret() {
      if (!dossier.empty() && std::system(("bash " LUMO_COURTIER_SH " arrete " + dossier + " >/dev/null").c_str()) != 0)
        std::fprintf(stderr, "courtier non arrêté : %s\n", dossier.c_str());
    }
  } arret;
  TForm1 fenetre;
  if (etat.range(0) > 0) {
    enregistrement::TReglages reglages;
    reglages.chemin = (dossier / "enregistrements.sqlite").string();
    fenetre.Programme().Enregistre(reglages);
  }
  if (etat.range(0) > 1) {
    if (std::system(("bash " LUMO_COURTIER_SH " demarre " LUMO_MOSQUITTO " " + courtier + " >/dev/null").c_str()) != 0)
      std::abort();
    mqtt::TReglages mqtt;
    std::ifstream port(courtier + "/port");
    int p = 0;
    port >> p;
    mqtt.adresse = {"127.0.0.1", static_cast<uint16_t>(p), true};
    mqtt.ca = courtier + "/ca.crt";
    mqtt.poste = "banc";
    fenetre.Programme().Publie(mqtt);
    arret.dossier = courtier;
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
    // Temps de processeur du fil du tic : les autres fils (écriture, client MQTT, courtier)
    // se partagent les mêmes cœurs, et l'heure murale mesurerait leur concurrence.
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    fenetre.Panneau().Timer1Timer();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    etat.SetIterationTime(static_cast<double>(b.tv_sec - a.tv_sec) + 1e-9 * static_cast<double>(b.tv_nsec - a.tv_nsec));
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
BENCHMARK(BM_TicFenetre)->Arg(0)->Arg(1)->Arg(2)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
