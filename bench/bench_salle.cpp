// lumo-salle lancé entier contre un vrai courtier mosquitto (tests/courtier/courtier.sh, TLS,
// port libre) : 30 postes simulés publient chacun sa description puis 5 relevés par seconde
// (des clients libmosquitto de ce banc, au format d'un poste), pendant la durée donnée.
// - BM_Salle : temps de processeur de lumo-salle (en part d'un cœur), sa mémoire résidente
//   (à la fin, et son maximum), le retard d'un relevé de sa publication à son arrivée dans le
//   flux de la page (/api/salle/flux : médiane, 95e centile, maximum), et les octets par heure
//   de son fichier.
// Usage : bench_salle [--benchmark_…] [secondes (60)] ; dossier de travail : $TMPDIR.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <mosquitto.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "releve/DescriptionVoies.h"
#include "releve/Messages.h"
#include "releve/Releve.h"

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;
using common::TGenre;

// Launches the lumo-salle program as a child process beside a broker, then measures it from
// outside through /proc, its database file and its page's event stream. One thread reads the
// stream while the main thread publishes as every station; they share a table of send times, keyed
// by station and number, that turns each event seen into a delay. Order matters: broker, then
// child, then reader, then stations, and the /proc figures are read before the child is stopped.
const fs::path kDossier = fs::temp_directory_path() / "lumo-banc-salle";
const fs::path kCourtier = kDossier / "courtier";
constexpr int kPostes = 30;
int secondes = 60;

[[noreturn]] void Echec(const std::string& quoi) {
  std::fprintf(stderr, "banc : %s\n", quoi.c_str());
  std::abort();
}

// LUMO_COURTIER_SH must be a string literal, since it is joined to its neighbours at compile time.
// Only standard output is dropped, so the script's errors stay visible, and a non-zero status ends
// the bench.
void Courtier(const std::string& commande) {
  const std::string ligne = "bash " LUMO_COURTIER_SH " " + commande + " >/dev/null";
  if (std::system(ligne.c_str()) != 0) Echec(ligne);
}

int Port() {
  std::ifstream f(kCourtier / "port");
  int port = 0;
  f >> port;
  return port;
}

// Champs de /proc/PID/stat (utime, stime en tops) et de /proc/PID/status (VmRSS, VmHWM en kio).
double Processeur(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string ligne;
  std::getline(f, ligne);
  // The program name, in parentheses, may itself hold spaces or parentheses, so the cut is made
  // after the last one. What remains starts at field 3, hence k = 3. The process must still have
  // its /proc entry.
  std::istringstream champs(ligne.substr(ligne.rfind(')') + 2));
  std::string c;
  double utime = 0, stime = 0;
  for (int k = 3; champs >> c; ++k) {
    if (k == 14) utime = std::stod(c);
    if (k == 15) {
      stime = std::stod(c);
      break;
    }
  }
  // Tics become seconds: with 100 tics per second, utime 250 and stime 50 give 3 s.
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
// Matches the field name at the start of a line, colon included; stod then skips the blanks and
// stops before the unit. A missing field or a vanished process gives 0.
double Kio(pid_t pid, const std::string& champ) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string ligne; std::getline(f, ligne);)
    if (ligne.rfind(champ + ":", 0) == 0) return std::stod(ligne.substr(champ.size() + 1));
  return 0;
}

uintmax_t Octets(const fs::path& base) {
  uintmax_t total = 0;
  for (const char* suffixe : {"", "-wal"}) {
    // With an error code, a file that does not exist counts for nothing instead of throwing.
    std::error_code e;
    const uintmax_t n = fs::file_size(base.string() + suffixe, e);
    if (!e) total += n;
  }
  return total;
}

// Les instants de publication, par poste et numéro ; le lecteur du flux les retrouve.
struct TPublies {
  std::mutex verrou;
  std::map<std::pair<int, uint64_t>, Horloge::time_point> quand;
  std::vector<double> retards;  // ms
};

void BM_Salle(benchmark::State& etat) {
  for (auto _ : etat) {
    // Everything under kDossier goes, so the database and the broker's files start from nothing.
    fs::remove_all(kDossier);
    fs::create_directories(kDossier);
    Courtier(std::string("demarre ") + LUMO_MOSQUITTO + " " + kCourtier.string());
    const fs::path fichier = kDossier / "salle.sqlite";

    // lumo-salle, sa sortie standard dans un tube pour l'adresse de sa page.
    int tube[2];
    if (pipe(tube) != 0) Echec("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(tube[1], STDOUT_FILENO);
      close(tube[0]);
      const std::string mqtt = "--mqtt=mqtts://127.0.0.1:" + std::to_string(Port());
      const std::string ca = "--mqtt-ca=" + (kCourtier / "ca.crt").string();
      const std::string enr = "--enregistrements=" + fichier.string();
      execl(LUMO_SALLE, LUMO_SALLE, mqtt.c_str(), ca.c_str(), "--web", enr.c_str(), static_cast<char*>(nullptr));
      // Reached only if execl fails; _exit keeps the child from running on as a second copy of the
      // bench.
      _exit(127);
    }
    // Without this close the parent would hold a writing end itself, and the read below would
    // never see end of file if the child died early.
    close(tube[1]);
    std::string sortie;
    char tampon[512];
    // The line may come in several pieces, so reading goes on until a newline, end of file or an
    // error; the last two usually fail the prefix test below.
    for (ssize_t n; sortie.find('\n') == std::string::npos && (n = read(tube[0], tampon, sizeof tampon)) > 0;)
      sortie.append(tampon, static_cast<std::size_t>(n));
    const std::string prefixe = "Salle dans le navigateur : ";
    if (sortie.rfind(prefixe, 0) != 0) Echec("lumo-salle : " + sortie);
    const std::string adresse = sortie.substr(prefixe.size(), sortie.find('\n') - prefixe.size());
    const std::string base = adresse.substr(0, adresse.find("/?"));
    const std::string jeton = adresse.substr(adresse.find("jeton=") + 6);

    // Le lecteur du flux de la page : chaque événement « poste » dit le dernier relevé reçu.
    TPublies publies;
    std::atomic<bool> fin{false};
    httplib::Client lecteur(base);
    lecteur.set_read_timeout(std::chrono::seconds(5));
    std::thread flux([&] {
      std::string recu;
      lecteur.Get("/api/salle/flux?jeton=" + jeton, [&](const char* d, std::size_t n) {
        // Taken once per chunk, before any parsing, so the reader's own work does not lengthen the
        // delays.
        const auto arrivee = Horloge::now();
        recu.append(d, n);
        // A chunk may hold several events or part of one; an unfinished tail waits in recu for the
        // next. The erase sits in the loop header so that continue also drops the event it skips.
        for (std::size_t fin_evt; (fin_evt = recu.find("\n\n")) != std::string::npos; recu.erase(0, fin_evt + 2)) {
          const std::string evt = recu.substr(0, fin_evt);
          const std::size_t nom = evt.find("\"nom\":\"station-"), num = evt.find("\"n\":");
          if (evt.find("event: poste") == std::string::npos || nom == std::string::npos || num == std::string::npos)
            continue;
          // 15 is the length of the searched text up to the station number, and 4 below that of
          // the number's key.
          const int poste = std::atoi(evt.c_str() + nom + 15);
          const uint64_t numero = std::strtoull(evt.c_str() + num + 4, nullptr, 10);
          std::lock_guard<std::mutex> garde(publies.verrou);
          if (const auto p = publies.quand.find({poste, numero}); p != publies.quand.end()) {
            publies.retards.push_back(std::chrono::duration<double, std::milli>(arrivee - p->second).count());
            publies.quand.erase(p);
          }
        }
        return !fin;
      });
    });

    // Les postes : un client chacun, description gardée puis 5 relevés par seconde.
    std::vector<mosquitto*> postes;
    for (int k = 0; k < kPostes; ++k) {
      mosquitto* m = mosquitto_new(("station-" + std::to_string(k)).c_str(), true, nullptr);
      mosquitto_tls_set(m, (kCourtier / "ca.crt").c_str(), nullptr, nullptr, nullptr, nullptr);
      if (mosquitto_connect(m, "127.0.0.1", Port(), 30) != MOSQ_ERR_SUCCESS) Echec("connexion d'un poste");
      // Starts the client's network thread, which does the sending; the publish calls below then
      // need no loop here.
      mosquitto_loop_start(m);
      releve::TDescriptionVoies d;
      d.detail = "Simulateur";
      d.pilote = "/usr/lib/lumo/pilotes/simulateur.so";
      for (int i = 0; i < 5; ++i) d.voies.push_back({TGenre::EA, i, "EA" + std::to_string(i), "x"});
      for (int i = 0; i < 4; ++i) d.voies.push_back({TGenre::SB, i, "SB" + std::to_string(i), ""});
      const std::string desc = releve::JsonDescription(d, 1);
      const std::string racine = "lumo/station-" + std::to_string(k) + "/";
      // Retained, like the description, so a subscriber that comes later still receives it. 8 is
      // the length of the text.
      mosquitto_publish(m, nullptr, (racine + "etat").c_str(), 8, "en ligne", 1, true);
      mosquitto_publish(m, nullptr, (racine + "description").c_str(), static_cast<int>(desc.size()), desc.data(), 1,
                        true);
      postes.push_back(m);
    }
    // Starting values, taken after the connections, so that lumo-salle's start-up is left out of
    // the processor share.
    const double cpu0 = Processeur(pid);
    const uintmax_t octets0 = Octets(fichier);
    const auto debut = Horloge::now();
    const auto debutMur = std::chrono::system_clock::now();
    const int tics = secondes * 5;
    for (int t = 1; t <= tics; ++t) {
      // Each deadline counts from debut, not from the previous tic: tic 5 is due at 1 s even if
      // tic 4 ran late, so delays do not add up.
      std::this_thread::sleep_until(debut + std::chrono::milliseconds(200 * t));
      for (int k = 0; k < kPostes; ++k) {
        releve::TReleve r;
        r.instant = debutMur + std::chrono::milliseconds(200 * t);
        r.secondes = 0.2 * t;
        for (int i = 0; i < 5; ++i) r.NoteEA(i, std::sin(0.1 * t + i + k));
        // The outputs spell t in binary: t = 5 sets SB0 and SB2 and clears SB1 and SB3.
        for (int i = 0; i < 4; ++i) r.NoteSB(i, (t >> i) & 1);
        const std::string charge = releve::JsonReleve(r, 1, static_cast<uint64_t>(t));
        {
          // The time is noted before publishing, otherwise the event could arrive before its entry
          // and be missed.
          std::lock_guard<std::mutex> garde(publies.verrou);
          publies.quand[{k, static_cast<uint64_t>(t)}] = Horloge::now();
        }
        mosquitto_publish(postes[static_cast<std::size_t>(k)], nullptr,
                          ("lumo/station-" + std::to_string(k) + "/releve").c_str(), static_cast<int>(charge.size()),
                          charge.data(), 1, false);
      }
    }
    const double duree = std::chrono::duration<double>(Horloge::now() - debut).count();
    const double cpu = Processeur(pid) - cpu0;
    const double rss = Kio(pid, "VmRSS"), pic = Kio(pid, "VmHWM");
    fin = true;
    for (mosquitto* m : postes) {
      mosquitto_disconnect(m);
      // Without force, this waits for the network thread to end, which needs the disconnect just
      // before.
      mosquitto_loop_stop(m, false);
      mosquitto_destroy(m);
    }
    kill(pid, SIGTERM);
    int statut = 0;
    waitpid(pid, &statut, 0);
    close(tube[0]);
    // Le fichier fermé : le journal WAL reversé dans la base, sa taille est celle qui reste.
    const uintmax_t octets = Octets(fichier) - octets0;
    // Unblocks a Get still waiting for data; fin alone is only looked at when a chunk arrives.
    // After the join, retards can be read without the lock.
    lecteur.stop();
    flux.join();
    Courtier("arrete " + kCourtier.string());

    std::vector<double> r = publies.retards;
    std::sort(r.begin(), r.end());
    // Takes the value at rank q × size, capped at the last: of 9000 delays, the 95th centile is
    // r[8550]. With no delay at all it gives -1.
    const auto centile = [&](double q) { return r.empty() ? -1 : r[std::min(r.size() - 1, static_cast<std::size_t>(q * r.size()))]; };
    etat.SetIterationTime(duree);
    etat.counters["cpu_%_coeur"] = 100 * cpu / duree;
    etat.counters["rss_Mio"] = rss / 1024;
    etat.counters["rss_max_Mio"] = pic / 1024;
    etat.counters["retard_p50_ms"] = centile(0.5);
    etat.counters["retard_p95_ms"] = centile(0.95);
    etat.counters["retard_max_ms"] = r.empty() ? -1 : r.back();
    // Share of published readings matched in the stream: 60 s make 300 tics, so 9000 readings for
    // 30 stations, and 8100 matches give 90.
    etat.counters["vus_%"] = 100.0 * static_cast<double>(r.size()) / (kPostes * tics);
    etat.counters["Mo_par_heure"] = static_cast<double>(octets) / (1 << 20) * 3600 / duree;
    // The exit code, or -1 if a signal ended the process.
    etat.counters["statut_fin"] = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  }
}
// The reported time is duree, the publishing period alone, without the start and stop of the
// processes.
BENCHMARK(BM_Salle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already removed the options it knows, so argv[1] is the duration. Below 5, or
  // for text that is not a number, it becomes 5.
  if (argc > 1) secondes = std::max(5, std::atoi(argv[1]));
  mosquitto_lib_init();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mosquitto_lib_cleanup();
  return 0;
}
