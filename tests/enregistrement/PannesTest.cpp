// Pannes réelles pendant l'enregistrement, dans des processus enfants : programme tué
// (kill -9), dossier en lecture seule, disque plein. Le panneau continue, un message une fois,
// et l'enregistrement reprend de lui-même sans perdre ce que la file a gardé.
#include "support/Plateforme.h"

#if LUMO_ESSAIS_POSIX
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Marches.h"
#include "enregistrement/Enregistreur.h"
#include "enregistrement/Lecture.h"
#include "support/DossierTemporaire.h"
#include "support/PlaceDisque.h"
#include "support/Utilisateurs.h"

namespace {

using enregistrement::TEnregistreur;
using essais::Description;
using essais::Releve;
using enregistrement::TLecture;
using enregistrement::TReglages;
using Horloge = std::chrono::steady_clock;
using namespace std::chrono_literals;

int64_t TicsEnregistres(const std::string& base) {
  TLecture lecture(base);
  int64_t tics = 0;
  for (const auto& m : lecture.Marches()) tics += lecture.Parcourt(m.id, [](int64_t, const monitor::TReleve&) { return true; });
  return tics;
}

// Tué pendant qu'il enregistre : après la relance, la marche est là avec chaque tic ajouté
// plus d'une seconde (et demie : le commit en cours) avant le coup.
TEST(Pannes, UnProgrammeTueNePerdQueLaDerniereSeconde) {
  support::DossierTemporaire dossier;
  const std::string base = dossier.Chemin("enregistrements.sqlite");
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t enfant = ::fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    ::close(tube[0]);
    TReglages r;
    r.chemin = base;
    TEnregistreur e(r);
    e.Decris(Description(1));
    for (int n = 1;; ++n) {
      e.Ajoute(Releve(n));
      if (::write(tube[1], &n, sizeof n) != sizeof n) ::_exit(1);
      std::this_thread::sleep_for(50ms);
    }
  }
  ::close(tube[1]);
  std::vector<std::pair<int, Horloge::time_point>> ajoutes;
  const auto fin = Horloge::now() + 3500ms;
  while (Horloge::now() < fin) {
    pollfd attente{tube[0], POLLIN, 0};
    if (::poll(&attente, 1, 50) <= 0) continue;
    int n = 0;
    if (::read(tube[0], &n, sizeof n) != sizeof n) break;
    ajoutes.emplace_back(n, Horloge::now());
  }
  ::kill(enfant, SIGKILL);
  const auto tue = Horloge::now();
  int statut = 0;
  ::waitpid(enfant, &statut, 0);
  ::close(tube[0]);
  ASSERT_TRUE(WIFSIGNALED(statut));
  int attendus = 0;
  for (const auto& [n, quand] : ajoutes)
    if (quand <= tue - 1500ms) attendus = n;
  ASSERT_GT(attendus, 20);

  EXPECT_GE(TicsEnregistres(base), attendus);
  {
    TLecture lecture(base);
    const auto marches = lecture.Marches();
    ASSERT_EQ(marches.size(), 1u);
    EXPECT_EQ(marches[0].fin, 0) << "sa fin n'a jamais été écrite";
  }
  // Relancé : le même fichier, la marche tuée gardée, une nouvelle à côté.
  TReglages r;
  r.chemin = base;
  TEnregistreur relance(r);
  relance.Decris(Description(1));
  relance.Ajoute(Releve(1));
  relance.Vide();
  EXPECT_FALSE(relance.Message());
  EXPECT_EQ(TLecture(base).Marches().size(), 2u);
}

// Pendant la panne, le message une seule fois ; les tics attendent dans la file ; la panne
// finie, tous sont écrits.
void ReprendApresLaPanne(TEnregistreur& e, const std::function<void()>& repare,
                         const std::string& base) {
  e.Decris(Description(1));
  for (int n = 1; n <= 5; ++n) e.Ajoute(Releve(n));
  e.Vide();
  const std::optional<std::string> premier = e.Message();
  // D'autres essais échouent pendant ce temps (la reprise est réessayée toutes les 50 ms).
  for (int n = 6; n <= 10; ++n) {
    e.Ajoute(Releve(n));
    std::this_thread::sleep_for(60ms);
    e.Vide();
  }
  const bool second = e.Message().has_value();
  repare();
  for (int essai = 0; essai < 100 && !std::filesystem::exists(base + "-wal"); ++essai) {
    std::this_thread::sleep_for(20ms);
    e.Vide();
  }
  e.Ajoute(Releve(11));
  std::this_thread::sleep_for(100ms);
  e.Vide();
  const std::optional<std::string> repris = e.Message();
  std::fprintf(stderr, "message=%s|second=%d|tics=%lld|repris=%s\n", premier ? premier->c_str() : "aucun",
               second, static_cast<long long>(TicsEnregistres(base)), repris ? repris->c_str() : "aucun");
  std::exit(0);
}

TEST(Pannes, DossierEnLectureSeuleUnMessagePuisLaReprise) {
  support::DossierTemporaire dossier;
  const std::string sous = dossier.Chemin("lecture-seule");
  ASSERT_EQ(::mkdir(sous.c_str(), 0555), 0);
  if (support::EnRoot()) {
    ASSERT_EQ(::chown(sous.c_str(), support::kNobody, support::kNogroup), 0);
  }
  EXPECT_EXIT(
      {
        if (support::EnRoot()) support::DevientUtilisateur(support::kNobody, support::kNogroup);
        TReglages r;
        r.chemin = sous + "/enregistrements.sqlite";
        r.periode = 20ms;
        r.reprise = 50ms;
        TEnregistreur e(r);
        ReprendApresLaPanne(e, [&] { ::chmod(sous.c_str(), 0755); }, r.chemin);
      },
      ::testing::ExitedWithCode(0),
      "message=Enregistrement suspendu : fichier ou dossier en lecture seule ou inaccessible "
      "\\(.*lecture-seule/enregistrements.sqlite\\).*\\|second=0\\|tics=11\\|repris=aucun");
}

TEST(Pannes, DisquePleinUnMessagePuisLaReprise) {
  support::DossierTemporaire dossier;
  const std::string base = dossier.Chemin("enregistrements.sqlite");
  EXPECT_EXIT(
      {
        TReglages r;
        r.chemin = base;
        r.periode = 20ms;
        r.reprise = 50ms;
        r.fileMax = 8;  // la file n'en garde que huit : les plus anciens partent, et c'est dit
        TEnregistreur e(r);
        // Plus un octet de plus dans aucun fichier : la base, son journal.
        support::SansPlaceDansLesFichiers();
        ReprendApresLaPanne(e, support::PlaceRendue, base);
      },
      ::testing::ExitedWithCode(0),
      "message=Enregistrement suspendu : disque plein .*\\|second=0\\|tics=9\\|"
      "repris=L'enregistrement a repris ; 2 tics de la panne n'ont pu être gardés.");
}

}  // namespace
#endif
