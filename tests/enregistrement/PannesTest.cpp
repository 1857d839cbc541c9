// Pannes réelles pendant l'enregistrement, dans des processus enfants : programme tué
// (kill -9), dossier en lecture seule, disque plein. Le panneau continue, un message une fois,
// et l'enregistrement reprend de lui-même sans perdre ce que la file a gardé ; celui de la
// salle (TEnregistreurSalle) de même, avec les mêmes messages.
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
#include <memory>
#include <vector>

#include "HorlogeEssai.h"
#include "Marches.h"
#include "enregistrement/Enregistreur.h"
#include "enregistrement/EnregistreurSalle.h"
#include "enregistrement/Lecture.h"
#include "support/DossierTemporaire.h"
#include "support/PlaceDisque.h"
#include "support/Utilisateurs.h"

namespace {

using enregistrement::TBilan;
using enregistrement::TEnregistreur;
using enregistrement::TEnregistreurSalle;
using essais::Description;
using essais::Releve;
using essais::THorlogeEssai;
using enregistrement::TLecture;
using enregistrement::TReglages;
using namespace std::chrono_literals;

int64_t TicsEnregistres(const std::string& base) {
  TLecture lecture(base);
  int64_t tics = 0;
  for (const auto& m : lecture.Marches()) tics += lecture.Parcourt(m.id, [](int64_t, const releve::TReleve&) { return true; });
  return tics;
}

// Tué pendant qu'il enregistre : après la relance, la marche est là avec chaque tic que le fil
// d'écriture avait écrit avant le coup. L'enfant ajoute dix tics, attend le commit qui les
// contient (le fil le fait de lui-même, à sa période d'une seconde), le dit au parent, et
// recommence ; le parent le tue après le troisième, dix tics encore en file.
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
      if (n % 10 != 0) continue;
      const int64_t ecrits = e.Attends([n](const TBilan& b) { return b.tics >= n || b.panne; }).tics;
      if (::write(tube[1], &ecrits, sizeof ecrits) != sizeof ecrits) ::_exit(1);
    }
  }
  ::close(tube[1]);
  // Le dernier nombre de tics que l'enfant a dit écrits ; une attente bornée, au cas où il
  // n'écrirait plus rien.
  int64_t attendus = 0;
  while (attendus < 30) {
    pollfd attente{tube[0], POLLIN, 0};
    if (::poll(&attente, 1, 30'000) <= 0) break;
    int64_t ecrits = 0;
    if (::read(tube[0], &ecrits, sizeof ecrits) != sizeof ecrits) break;
    attendus = ecrits;
  }
  ::kill(enfant, SIGKILL);
  int statut = 0;
  ::waitpid(enfant, &statut, 0);
  ::close(tube[0]);
  ASSERT_TRUE(WIFSIGNALED(statut));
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
// finie, tous sont écrits. Le fil ne passe qu'aux Vide (période d'une heure) ; l'horloge
// avancée d'une reprise, chaque passage réessaie, et rate sans rien dire.
TReglages ReglagesPanne(const std::string& chemin, const std::shared_ptr<THorlogeEssai>& horloge) {
  TReglages r;
  r.chemin = chemin;
  r.periode = 1h;
  r.horloge = horloge;
  return r;
}

// Le poste et la salle (un poste, une marche, ses tics numérotés) nourris de même.
void Decris(TEnregistreur& e) { e.Decris(Description(1)); }
void Ajoute(TEnregistreur& e, int n) { e.Ajoute(Releve(n)); }
void Decris(TEnregistreurSalle& e) {
  e.Decris({"banc-1", 7, Description(1), std::chrono::system_clock::now()});
}
void Ajoute(TEnregistreurSalle& e, int n) { e.Ajoute({"banc-1", 7, static_cast<uint64_t>(n), Releve(n)}); }

template <class TEnregistreurEssai>
void ReprendApresLaPanne(TEnregistreurEssai& e, THorlogeEssai& horloge, const std::function<void()>& repare,
                         const std::string& base) {
  Decris(e);
  for (int n = 1; n <= 5; ++n) Ajoute(e, n);
  e.Vide();
  const std::optional<std::string> premier = e.Message();
  const uint64_t essais = e.Bilan().essais;
  for (int n = 6; n <= 10; ++n) {
    Ajoute(e, n);
    horloge.Avance(TReglages().reprise);
    e.Vide();
  }
  const bool second = e.Message().has_value();
  const uint64_t rates = e.Bilan().essais - essais;
  repare();
  horloge.Avance(TReglages().reprise);
  e.Vide();
  Ajoute(e, 11);
  e.Vide();
  const std::optional<std::string> repris = e.Message();
  std::fprintf(stderr, "message=%s|second=%d|tics=%lld|repris=%s|essais=%llu\n", premier ? premier->c_str() : "aucun",
               second, static_cast<long long>(TicsEnregistres(base)), repris ? repris->c_str() : "aucun",
               static_cast<unsigned long long>(rates));
  std::exit(0);
}

// Le poste, puis la salle.
template <class TEnregistreurEssai>
void DossierEnLectureSeule() {
  support::DossierTemporaire dossier;
  const std::string sous = dossier.Chemin("lecture-seule");
  ASSERT_EQ(::mkdir(sous.c_str(), 0555), 0);
  if (support::EnRoot()) {
    ASSERT_EQ(::chown(sous.c_str(), support::kNobody, support::kNogroup), 0);
  }
  EXPECT_EXIT(
      {
        if (support::EnRoot()) support::DevientUtilisateur(support::kNobody, support::kNogroup);
        const auto horloge = THorlogeEssai::Cree();
        TEnregistreurEssai e(ReglagesPanne(sous + "/enregistrements.sqlite", horloge));
        ReprendApresLaPanne(e, *horloge, [&] { ::chmod(sous.c_str(), 0755); }, e.Chemin());
      },
      ::testing::ExitedWithCode(0),
      "message=Enregistrement suspendu : fichier ou dossier en lecture seule ou inaccessible "
      "\\(.*lecture-seule/enregistrements.sqlite\\).*\\|second=0\\|tics=11\\|repris=aucun\\|essais=5");
}

TEST(Pannes, DossierEnLectureSeuleUnMessagePuisLaReprise) {
  DossierEnLectureSeule<TEnregistreur>();
  DossierEnLectureSeule<TEnregistreurSalle>();
}

template <class TEnregistreurEssai>
void DisquePlein() {
  support::DossierTemporaire dossier;
  const std::string base = dossier.Chemin("enregistrements.sqlite");
  EXPECT_EXIT(
      {
        const auto horloge = THorlogeEssai::Cree();
        TReglages r = ReglagesPanne(base, horloge);
        r.fileMax = 8;  // la file n'en garde que huit : les plus anciens partent, et c'est dit
        TEnregistreurEssai e(r);
        // Plus un octet de plus dans aucun fichier : la base, son journal.
        support::SansPlaceDansLesFichiers();
        ReprendApresLaPanne(e, *horloge, support::PlaceRendue, base);
      },
      ::testing::ExitedWithCode(0),
      "message=Enregistrement suspendu : disque plein .*\\|second=0\\|tics=9\\|"
      "repris=L'enregistrement a repris ; 2 tics de la panne n'ont pu être gardés.\\|essais=5");
}

TEST(Pannes, DisquePleinUnMessagePuisLaReprise) {
  DisquePlein<TEnregistreur>();
  DisquePlein<TEnregistreurSalle>();
}

}  // namespace
#endif
