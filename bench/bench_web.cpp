// Vue web : coût d'un tic sans observateur, avec l'historique seul, puis serveur en marche et
// 10 clients qui lisent /api/flux, puis une heure d'historique, 16 flux et 24 téléchargements
// sans fin du tableau (même programme, même simulateur) ; délai d'un tic jusqu'à son
// événement chez les 10 clients ; mémoire d'une heure d'historique ; tableau CSV d'une heure ;
// le direct au pas de 200 ms pendant que 8 clients lisent aperçus et tableaux d'une marche de
// 7 jours (écrite une fois, gardée dans $TMPDIR).
// Les tics sont espacés de 2 ms : les fils du serveur ont fini d'écrire le précédent, comme à
// 200 ms, et seul le tic est chronométré.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <time.h>

#include "FenetreBanc.h"
#include "MarchesLongues.h"
#include "historique/Historique.h"
#include "monitor/Panneau.h"
#include "web/Serveur.h"

namespace {

using Horloge = std::chrono::steady_clock;

// Fenêtre du banc : garde l'état des contrôles, n'affiche rien, ouvre le simulateur construit.
// Panneau qui a chargé le simulateur ; l'historique et le serveur se branchent à la demande.
struct TBanc {
  FenetreBanc fenetre;
  monitor::TPanneau panneau{fenetre};
  historique::THistorique historique;
  TBanc() {
    panneau.choixpiloteClick();
    for (int k = 0; k < 4; ++k) panneau.valeurSAChange(k, "12");  // consignes tapées
  }
  void Branche() {
    panneau.ObserveVoies([this](const releve::TDescriptionVoies& d) { historique.Decris(d); });
    panneau.ObserveReleves([this](const releve::TReleve& r) { historique.Ajoute(r); });
  }
};

// Un client du flux dans son fil : note l'instant d'arrivée du dernier événement reçu.
class TClient {
 public:
  TClient(int port, const std::string& jeton) : client_("127.0.0.1", port) {
    client_.set_read_timeout(60, 0);
    fil_ = std::thread([this, jeton] {
      client_.Get("/api/flux?jeton=" + jeton, [this](const char* d, std::size_t n) {
        tampon_.append(d, n);
        for (std::size_t fin; (fin = tampon_.find("\n\n")) != std::string::npos; tampon_.erase(0, fin + 2)) {
          if (!tampon_.starts_with("id: ")) continue;
          const uint64_t numero = std::stoull(tampon_.substr(4));
          std::lock_guard<std::mutex> garde(verrou_);
          dernier_ = numero;
          arrivee_ = Horloge::now();
          recu_.notify_all();
        }
        return true;
      });
    });
  }
  ~TClient() {
    client_.stop();
    fil_.join();
  }
  // Instant d'arrivée de l'événement `numero` (ou d'un suivant).
  Horloge::time_point Attends(uint64_t numero) {
    std::unique_lock<std::mutex> garde(verrou_);
    recu_.wait(garde, [&] { return dernier_ >= numero; });
    return arrivee_;
  }

 private:
  httplib::Client client_;
  std::string tampon_;
  std::mutex verrou_;
  std::condition_variable recu_;
  uint64_t dernier_ = 0;
  Horloge::time_point arrivee_;
  std::thread fil_;
};

constexpr int kClients = 10;

// Serveur en marche et des clients qui suivent le flux, prêts.
struct TServi {
  web::TServeur serveur;
  std::vector<std::unique_ptr<TClient>> clients;
  explicit TServi(TBanc& banc, std::size_t n = kClients) : serveur(banc.historique) {
    serveur.Demarre();
    for (std::size_t k = 0; k < n; ++k) clients.push_back(std::make_unique<TClient>(serveur.Port(), serveur.Jeton()));
    while (serveur.ClientsFlux() < n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

// Téléchargements du tableau, l'un après l'autre dans chaque fil, comme un navigateur qui
// demande la compression, jusqu'à la destruction.
struct TTelechargeurs {
  std::atomic<bool> fin{false};
  std::vector<std::thread> fils;
  TTelechargeurs(const web::TServeur& serveur, int n) {
    for (int k = 0; k < n; ++k)
      fils.emplace_back([this, port = serveur.Port(), jeton = serveur.Jeton()] {
        httplib::Client client("127.0.0.1", port);
        while (!fin) client.Get("/api/historique.csv?jeton=" + jeton, {{"Accept-Encoding", "gzip, deflate, br"}});
      });
  }
  ~TTelechargeurs() {
    fin = true;
    for (std::thread& f : fils) f.join();
  }
};

// Temps de processeur du fil appelant, en secondes.
double CpuDuFil() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Mémoire résidente du programme (Linux), en octets.
double Residente() {
  std::ifstream statm("/proc/self/statm");
  double taille = 0, residente = 0;
  statm >> taille >> residente;
  return residente * 4096;
}

// Une heure d'historique (18 000 relevés) : mémoire fixe annoncée et mémoire résidente prise,
// mesurée en premier, dans un tas que rien n'a encore servi.
void BM_MemoireHeure(benchmark::State& etat) {
  for (auto _ : etat) {
    const double avant = Residente();
    auto h = std::make_unique<historique::THistorique>();
    releve::TReleve releve;
    for (int i = 0; i < 8; ++i) releve.NoteEA(i, i);
    for (std::size_t k = 0; k < h->Capacite(); ++k) h->Ajoute(releve);
    etat.counters["octets_annonces"] = static_cast<double>(h->Memoire());
    etat.counters["octets_residents"] = Residente() - avant;
    etat.counters["octets_par_releve"] = static_cast<double>(sizeof(historique::TEntree));
  }
}
BENCHMARK(BM_MemoireHeure)->Iterations(1)->Unit(benchmark::kMillisecond);

// 0 : sans observateur (le panneau d'avant) ; 1 : historique seul ; 2 : serveur et 10 clients ;
// 3 : une heure d'historique, serveur, 16 flux et 24 téléchargements du tableau sans fin.
// Temps : durée murale du tic seul, après une pause ; « cpu_fil_us » : le processeur pris par
// le fil du tic lui-même (sur 2 cœurs, les fils réveillés peuvent le faire attendre).
void BM_Tic(benchmark::State& etat) {
  TBanc banc;
  if (etat.range(0) >= 1) banc.Branche();
  std::unique_ptr<TServi> servi;
  std::unique_ptr<TTelechargeurs> telechargeurs;
  if (etat.range(0) == 2) servi = std::make_unique<TServi>(banc);
  if (etat.range(0) == 3) {
    for (std::size_t k = 0; k < banc.historique.Capacite(); ++k) banc.panneau.Timer1Timer();
    servi = std::make_unique<TServi>(banc, 16);
    telechargeurs = std::make_unique<TTelechargeurs>(servi->serveur, 24);
  }
  double cpu = 0;
  for (auto _ : etat) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double cpuAvant = CpuDuFil();
    const auto debut = Horloge::now();
    banc.panneau.Timer1Timer();
    etat.SetIterationTime(std::chrono::duration<double>(Horloge::now() - debut).count());
    cpu += CpuDuFil() - cpuAvant;
  }
  etat.counters["cpu_fil_us"] = cpu * 1e6 / static_cast<double>(etat.iterations());
}
BENCHMARK(BM_Tic)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("branche")->UseManualTime()->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// Du début du tic à l'arrivée de son événement chez le dernier des 10 clients ; le compteur
// « premier_us » donne l'arrivée chez le premier.
void BM_DelaiTicEvenement(benchmark::State& etat) {
  TBanc banc;
  banc.Branche();
  TServi servi(banc);
  double premiers = 0;
  for (auto _ : etat) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const uint64_t numero = banc.historique.Copie(UINT64_MAX, 0).dernier + 1;
    const auto debut = Horloge::now();
    banc.panneau.Timer1Timer();
    Horloge::time_point premier = Horloge::time_point::max(), dernier = Horloge::time_point::min();
    for (auto& client : servi.clients) {
      const Horloge::time_point t = client->Attends(numero);
      premier = std::min(premier, t);
      dernier = std::max(dernier, t);
    }
    premiers += std::chrono::duration<double, std::micro>(premier - debut).count();
    etat.SetIterationTime(std::chrono::duration<double>(dernier - debut).count());
  }
  etat.counters["premier_us"] = premiers / static_cast<double>(etat.iterations());
}
BENCHMARK(BM_DelaiTicEvenement)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Téléchargement du tableau CSV d'une heure de simulateur par HTTP, demandé compressé comme par
// un navigateur (le serveur ne compresse jamais : Brotli au plus haut niveau en coûtait 3 s) ;
// processeur du programme entier, fil du serveur compris, par téléchargement.
void BM_TableauHeure(benchmark::State& etat) {
  TBanc banc;
  banc.Branche();
  for (std::size_t k = 0; k < banc.historique.Capacite(); ++k) banc.panneau.Timer1Timer();
  web::TServeur serveur(banc.historique);
  serveur.Demarre();
  httplib::Client client("127.0.0.1", serveur.Port());
  const auto processeur = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  std::size_t octets = 0;
  const double avant = processeur();
  for (auto _ : etat) {
    const httplib::Result r = client.Get("/api/historique.csv?jeton=" + serveur.Jeton(),
                                         {{"Accept-Encoding", "gzip, deflate, br, zstd"}});
    octets = r ? r->body.size() : 0;
  }
  etat.counters["processeur_ms"] = (processeur() - avant) / static_cast<double>(etat.iterations());
  etat.counters["octets"] = static_cast<double>(octets);
}
BENCHMARK(BM_TableauHeure)->Iterations(5)->Unit(benchmark::kMillisecond);

// Le direct au pas de la fenêtre (un tic toutes les 200 ms, 100 tics) pendant que 8 clients
// lisent sans fin une marche de 7 jours : 4 aperçus de 1 000 colonnes (la marche entière ou une
// heure prise au hasard), 4 tableaux CSV entiers. Compteurs : le plus long écart entre deux
// événements du flux, et le plus long délai d'un tic à son événement ; requêtes servies et
// refusées (503) pendant ce temps.
void BM_DirectPendantLectures(benchmark::State& etat) {
  const std::string& base = banc::Marche7j();
  int64_t debut = 0, fin = 0;
  enregistrement::TLecture(base).Bornes(1, debut, fin);
  TBanc banc;
  banc.Branche();
  web::TServeur serveur(banc.historique);
  serveur.FixeEnregistrements(base);
  serveur.Demarre();
  const std::string jeton = serveur.Jeton();

  // Arrivée de chaque événement du flux, par numéro de tic.
  std::mutex verrou;
  std::condition_variable recu;
  std::vector<std::pair<uint64_t, Horloge::time_point>> arrivees;
  httplib::Client direct("127.0.0.1", serveur.Port());
  direct.set_read_timeout(60, 0);
  std::thread fluxFil([&] {
    std::string tampon;
    direct.Get("/api/flux?jeton=" + jeton, [&](const char* d, std::size_t n) {
      tampon.append(d, n);
      for (std::size_t f; (f = tampon.find("\n\n")) != std::string::npos; tampon.erase(0, f + 2)) {
        if (!tampon.starts_with("id: ")) continue;
        std::lock_guard<std::mutex> garde(verrou);
        arrivees.emplace_back(std::stoull(tampon.substr(4)), Horloge::now());
        recu.notify_all();
      }
      return true;
    });
  });
  while (serveur.ClientsFlux() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::atomic<bool> arret{false};
  std::atomic<int> servies{0}, refusees{0};
  std::vector<std::thread> lecteurs;
  for (int k = 0; k < 8; ++k)
    lecteurs.emplace_back([&, k] {
      httplib::Client client("127.0.0.1", serveur.Port());
      client.set_read_timeout(60, 0);
      std::mt19937_64 hasard(static_cast<uint64_t>(k));
      while (!arret) {
        std::string chemin = "/api/marches/1/historique.csv?jeton=" + jeton;
        if (k % 2 == 0) {
          chemin = "/api/marches/1/apercu?largeur=1000&jeton=" + jeton;
          if (hasard() % 2 == 0) {
            const int64_t de = debut + static_cast<int64_t>(hasard() % static_cast<uint64_t>(fin - debut - 3'600'000'000));
            chemin += "&de=" + std::to_string(de) + "&a=" + std::to_string(de + 3'600'000'000);
          }
        }
        const httplib::Result r = client.Get(chemin, [&](const char*, std::size_t) { return !arret.load(); });
        if (r && r->status == 503) ++refusees;
        else if (r) ++servies;
      }
    });

  for (auto _ : etat) {
    constexpr int kTics = 100;
    std::vector<std::pair<uint64_t, Horloge::time_point>> tics;
    auto prochain = Horloge::now();
    for (int k = 0; k < kTics; ++k) {
      std::this_thread::sleep_until(prochain += std::chrono::milliseconds(200));
      tics.emplace_back(banc.historique.Copie(UINT64_MAX, 0).dernier + 1, Horloge::now());
      banc.panneau.Timer1Timer();
    }
    std::unique_lock<std::mutex> garde(verrou);
    recu.wait_for(garde, std::chrono::seconds(30), [&] {
      return !arrivees.empty() && arrivees.back().first >= tics.back().first;
    });
    double ecart = 0, delai = 0;
    for (std::size_t k = 1; k < arrivees.size(); ++k)
      ecart = std::max(ecart, std::chrono::duration<double, std::milli>(arrivees[k].second - arrivees[k - 1].second).count());
    for (const auto& [numero, instant] : tics)
      for (const auto& [n, arrivee] : arrivees)
        if (n == numero) delai = std::max(delai, std::chrono::duration<double, std::milli>(arrivee - instant).count());
    etat.counters["ecart_max_ms"] = ecart;
    etat.counters["delai_max_ms"] = delai;
    etat.counters["evenements"] = static_cast<double>(arrivees.size());
  }
  etat.counters["lectures_servies"] = servies.load();
  etat.counters["lectures_503"] = refusees.load();
  arret = true;
  for (std::thread& t : lecteurs) t.join();
  direct.stop();
  fluxFil.join();
}
BENCHMARK(BM_DirectPendantLectures)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
