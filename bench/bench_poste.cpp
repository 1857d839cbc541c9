// Le poste MQTT contre un vrai courtier mosquitto (tests/courtier/courtier.sh, TLS, sur un port
// libre), le simulateur chargé sur une fenêtre de banc :
// - BM_TicPoste : le tic (Timer1Timer) avec l'enregistrement, sans (0) puis avec (1) le poste,
//   en temps de processeur du fil du tic (les fils du client, du courtier et de l'écriture
//   tournent sur les mêmes deux cœurs : l'heure murale mesurerait surtout leur concurrence,
//   cent fois plus dense qu'en vrai avec un tic toutes les 2 ms) ; l'heure murale en compteur ;
// - BM_Rattrapage : une heure de tics (18 000) mesurés et enregistrés courtier arrêté, puis le
//   courtier relancé pendant que les tics en direct continuent toutes les 200 ms ; temps
//   jusqu'à ce qu'un abonné ait reçu chaque tic (reconnexion comprise), retard des tics en
//   direct (de leur tic à leur réception) une fois le poste reconnecté, pendant le rattrapage.
// Usage : bench_poste [--benchmark_…] ; dossier de travail : $TMPDIR.
#include <benchmark/benchmark.h>
#include <mosquitto.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FenetreBanc.h"
#include "monitor/Panneau.h"
#include "mqtt/Poste.h"
#include "programme/Enregistrement.h"
#include "programme/Publication.h"

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

const fs::path kDossier = fs::temp_directory_path() / "lumo-banc-poste";
const fs::path kCourtier = kDossier / "courtier";

[[noreturn]] void Echec(const char* quoi) {
  std::fprintf(stderr, "banc : %s\n", quoi);
  std::abort();
}

void Courtier(const std::string& commande) {
  const std::string ligne = "bash " LUMO_COURTIER_SH " " + commande + " >/dev/null";
  if (std::system(ligne.c_str()) != 0) Echec(ligne.c_str());
}

int Port() {
  std::ifstream f(kCourtier / "port");
  int port = 0;
  f >> port;
  return port;
}

mqtt::TParametres Parametres(std::size_t capacite = 512) {
  mqtt::TParametres p;
  p.connexion = {{"127.0.0.1", static_cast<uint16_t>(Port()), true}, (kCourtier / "ca.crt").string(), std::nullopt,
                 "lumo-banc"};
  p.poste = "banc";
  p.capacite = capacite;
  return p;
}

// Abonné aux relevés : numéro de chaque tic reçu et instant de sa réception.
class TAbonne {
 public:
  TAbonne() {
    mosq_ = mosquitto_new("banc-abonne", true, this);
    mosquitto_tls_set(mosq_, (kCourtier / "ca.crt").c_str(), nullptr, nullptr, nullptr, nullptr);
    mosquitto_reconnect_delay_set(mosq_, 1, 1, false);
    mosquitto_connect_callback_set(mosq_, [](mosquitto* m, void*, int) {
      mosquitto_subscribe(m, nullptr, "lumo/banc/releve", 1);
    });
    mosquitto_subscribe_callback_set(mosq_, [](mosquitto*, void* moi, int, int, const int*) {
      auto* a = static_cast<TAbonne*>(moi);
      {
        std::lock_guard<std::mutex> g(a->verrou_);
        a->abonne_ = true;
      }
      a->change_.notify_all();
    });
    mosquitto_message_callback_set(mosq_, [](mosquitto*, void* moi, const mosquitto_message* m) {
      const std::string texte(static_cast<const char*>(m->payload), static_cast<std::size_t>(m->payloadlen));
      const std::size_t n = texte.find("\"n\":");
      if (n == std::string::npos) return;
      static_cast<TAbonne*>(moi)->Recoit(std::strtoull(texte.c_str() + n + 4, nullptr, 10));
    });
    mosquitto_connect_async(mosq_, "127.0.0.1", Port(), 30);
    mosquitto_loop_start(mosq_);
  }
  ~TAbonne() {
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
  }
  void Recoit(uint64_t n) {
    {
      std::lock_guard<std::mutex> g(verrou_);
      if (recus_.emplace(n, Horloge::now()).second) ++distincts_;
    }
    change_.notify_all();
  }
  bool AttendsAbonne(std::chrono::seconds echeance) {
    std::unique_lock<std::mutex> g(verrou_);
    return change_.wait_for(g, echeance, [&] { return abonne_; });
  }
  bool Attends(uint64_t n, std::chrono::seconds echeance) {
    std::unique_lock<std::mutex> g(verrou_);
    return change_.wait_for(g, echeance, [&] { return distincts_ >= n; });
  }
  std::map<uint64_t, Horloge::time_point> Recus() {
    std::lock_guard<std::mutex> g(verrou_);
    return recus_;
  }

 private:
  mosquitto* mosq_;
  std::mutex verrou_;
  std::condition_variable change_;
  std::map<uint64_t, Horloge::time_point> recus_;
  uint64_t distincts_ = 0;
  bool abonne_ = false;
};

struct TBanc {
  TBanc() {
    fs::remove_all(kDossier);
    fs::create_directories(kDossier);
    Courtier("demarre " LUMO_MOSQUITTO " " + kCourtier.string());
  }
  ~TBanc() { Courtier("arrete " + kCourtier.string()); }
};

void BM_TicPoste(benchmark::State& etat) {
  TBanc banc;
  FenetreBanc fenetre;
  monitor::TPanneau panneau(fenetre);
  enregistrement::TReglages reglages;
  reglages.chemin = (kDossier / "marches.sqlite").string();
  programme::TEnregistrement enregistrement(panneau, reglages, {});
  std::unique_ptr<programme::TPublication> publication;
  if (etat.range(0) > 0)
    publication = std::make_unique<programme::TPublication>(panneau, Parametres(), &enregistrement.Enregistreur(), nullptr, nullptr);
  panneau.choixpiloteClick();
  double mural = 0;
  for (auto _ : etat) {
    timespec a{}, b{};
    const auto debut = Horloge::now();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    panneau.Timer1Timer();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    mural += std::chrono::duration<double, std::micro>(Horloge::now() - debut).count();
    etat.SetIterationTime(static_cast<double>(b.tv_sec - a.tv_sec) + 1e-9 * static_cast<double>(b.tv_nsec - a.tv_nsec));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  etat.counters["mural_us"] = mural / static_cast<double>(etat.iterations());
}
BENCHMARK(BM_TicPoste)->Arg(0)->Arg(1)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Rattrapage(benchmark::State& etat) {
  constexpr uint64_t kHeure = 18'000;
  for (auto _ : etat) {
    TBanc banc;
    FenetreBanc fenetre;
    monitor::TPanneau panneau(fenetre);
    enregistrement::TReglages reglages;
    reglages.chemin = (kDossier / "marches.sqlite").string();
    programme::TEnregistrement enregistrement(panneau, reglages, {});
    programme::TPublication publication(panneau, Parametres(), &enregistrement.Enregistreur(), nullptr, nullptr);
    mqtt::TPoste& poste = publication.Poste();
    panneau.choixpiloteClick();
    TAbonne abonne;
    if (!abonne.AttendsAbonne(std::chrono::seconds(30))) Echec("abonné sans abonnement");
    enregistrement.Enregistreur().Attends([](const enregistrement::TBilan& b) { return b.marche != 0; });
    for (int n = 0; n < 5; ++n) panneau.Timer1Timer();
    if (!abonne.Attends(5, std::chrono::seconds(30))) Echec("cinq premiers tics non reçus");
    Courtier("arrete " + kCourtier.string());
    for (uint64_t n = 5; n < kHeure; ++n) panneau.Timer1Timer();
    enregistrement.Enregistreur().Vide();

    // Les tics en direct, toutes les 200 ms, pendant le rattrapage.
    std::mutex verrou;
    std::map<uint64_t, Horloge::time_point> direct;  // numéro, instant du tic
    std::atomic<bool> fin{false};
    uint64_t numero = kHeure;
    Courtier("relance " + kCourtier.string());
    const auto debut = Horloge::now();
    std::thread tics([&] {
      auto prochain = Horloge::now();
      while (!fin) {
        prochain += std::chrono::milliseconds(200);
        std::this_thread::sleep_until(prochain);
        std::lock_guard<std::mutex> g(verrou);
        ++numero;
        // Le retard compte une fois le poste reconnecté : avant, le courtier n'est pas là.
        if (poste.Connecte()) direct[numero] = Horloge::now();
        panneau.Timer1Timer();
      }
    });
    const bool tout = abonne.Attends(kHeure, std::chrono::seconds(600));
    const double duree = std::chrono::duration<double>(Horloge::now() - debut).count();
    fin = true;
    tics.join();
    if (!tout) Echec("rattrapage non fini en 10 minutes");
    const std::map<uint64_t, Horloge::time_point> recus = abonne.Recus();
    double pire = 0;
    std::size_t mesures = 0;
    for (const auto& [n, instant] : direct)
      if (const auto r = recus.find(n); r != recus.end())
        pire = std::max(pire, std::chrono::duration<double, std::milli>(r->second - instant).count()), ++mesures;
    etat.SetIterationTime(duree);
    etat.counters["rattrapage_s"] = duree;
    etat.counters["tics_par_s"] = static_cast<double>(kHeure) / duree;
    etat.counters["pire_retard_direct_ms"] = pire;
    etat.counters["tics_directs"] = static_cast<double>(mesures);
    etat.counters["rejoues"] = static_cast<double>(poste.Rejoues());
  }
}
BENCHMARK(BM_Rattrapage)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
