// L'enregistrement de la salle sur de vraies bases : une marche de la salle par marche de
// poste, créée une fois et retrouvée (rouverte) après une relance ; chaque tic à son numéro,
// doublons laissés, retards à leur place ; relevés qui attendent leur description ; une
// nouvelle marche d'un poste qui finit la précédente ; rétention ; base abîmée mise de côté ;
// un fichier de la version 3 lu par les lecteurs, puis monté à la 4. (L'aperçu d'une marche à
// trous : ResumesTest.cpp.)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "Marches.h"
#include "enregistrement/Apercu.h"
#include "enregistrement/Enregistreur.h"
#include "enregistrement/EnregistreurSalle.h"
#include "enregistrement/Lecture.h"
#include "enregistrement/Requetes.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"
#include "support/DossierTemporaire.h"

namespace {

using enregistrement::TBase;
using enregistrement::TDescriptionPoste;
using enregistrement::TEnregistreurSalle;
using enregistrement::TLecture;
using enregistrement::TMarche;
using enregistrement::TReglages;
using enregistrement::TRelevePoste;
using enregistrement::TRequete;

constexpr int64_t kT0 = 1'750'000'000'000'000;  // µs

int64_t InstantTic(int64_t n) { return kT0 + n * 200'000; }

TDescriptionPoste DescriptionPoste(const std::string& poste, int64_t marche, const std::string& formule = "x",
                                   int64_t instant = InstantTic(0)) {
  releve::TDescriptionVoies d = essais::Description(1, "détail " + poste);
  d.voies[0].formule = formule;
  return {poste, marche, d, enregistrement::Instant(instant)};
}

TRelevePoste RelevePoste(const std::string& poste, int64_t marche, int n) {
  releve::TReleve r = essais::Releve(n);
  r.instant = enregistrement::Instant(InstantTic(n));
  return {poste, marche, static_cast<uint64_t>(n), r};
}

// Numéros et instants relus d'une marche, dans l'ordre de la lecture.
std::vector<int64_t> Numeros(TLecture& lecture, int64_t marche) {
  std::vector<int64_t> numeros;
  lecture.Parcourt(marche, [&](int64_t n, const releve::TReleve& r) {
    EXPECT_EQ(enregistrement::Microsecondes(r.instant), InstantTic(n)) << n;
    EXPECT_EQ(r.ea[0], n * 2.0) << n;
    numeros.push_back(n);
    return true;
  });
  return numeros;
}

std::vector<int64_t> DeUnA(int64_t n) {
  std::vector<int64_t> v;
  for (int64_t k = 1; k <= n; ++k) v.push_back(k);
  return v;
}

// La marche de la salle d'un poste (la plus récente s'il en a plusieurs).
std::optional<TMarche> MarcheDe(TLecture& lecture, const std::string& poste) {
  for (const TMarche& m : lecture.Marches())
    if (m.poste == poste) return m;
  return std::nullopt;
}

int64_t Compte(const std::string& chemin, const std::string& sql) {
  TBase base(chemin, TBase::TMode::LectureSeule);
  TRequete r(base, sql);
  return r.Pas() ? r.Entier(0) : -1;
}

class Salle : public ::testing::Test {
 protected:
  std::string Base() const { return dossier.Chemin("salle.sqlite"); }
  TReglages Reglages() const {
    TReglages r;
    r.chemin = Base();
    return r;
  }
  support::DossierTemporaire dossier;
};

// Le même identifiant de marche avec un autre début (le fichier du poste remplacé, qui recompte
// depuis 1) est une autre marche : l'ancienne garde ses tics, finie ; la nouvelle a les siens,
// jamais pris pour des doublons. Redite avec son début, une marche est la même, en mémoire
// comme après une relance de la salle.
TEST_F(Salle, LeMemeIdentifiantAvecUnAutreDebutEstUneAutreMarche) {
  const auto decrite = [](int64_t debut) {
    TDescriptionPoste d = DescriptionPoste("banc-1", 1);
    d.debut = debut;
    return d;
  };
  const int64_t d1 = InstantTic(0) - 1000, d2 = InstantTic(0) - 500, d3 = InstantTic(0) - 100;
  const auto marches = [&] {
    TLecture lecture(Base());
    std::vector<TMarche> m;
    for (const TMarche& x : lecture.Marches())
      if (x.poste == "banc-1") m.push_back(x);
    return m;  // la plus récente d'abord
  };
  {
    TEnregistreurSalle e(Reglages());
    e.Decris(decrite(d1));
    for (int n = 1; n <= 5; ++n) e.Ajoute(RelevePoste("banc-1", 1, n));
    e.Decris(decrite(d1));  // redite : la même
    e.Decris(decrite(d2));  // une autre marche sous le même identifiant
    for (int n = 1; n <= 3; ++n) e.Ajoute(RelevePoste("banc-1", 1, n));
    e.Vide();
    EXPECT_EQ(e.Bilan().creees, 2);
    EXPECT_EQ(e.Bilan().doublons, 0);
  }
  {
    TEnregistreurSalle e(Reglages());  // relancée : la marche décrite avec d2 continue
    e.Decris(decrite(d2));
    for (int n = 4; n <= 5; ++n) e.Ajoute(RelevePoste("banc-1", 1, n));
    e.Vide();
    EXPECT_EQ(e.Bilan().creees, 0);
  }
  std::vector<TMarche> m = marches();
  ASSERT_EQ(m.size(), 2u);
  TLecture lecture(Base());
  EXPECT_EQ(Numeros(lecture, m[0].id), DeUnA(5)) << "la nouvelle, continuée après la relance";
  EXPECT_EQ(Numeros(lecture, m[1].id), DeUnA(5)) << "l'ancienne, intacte";
  EXPECT_EQ(m[0].debut, d2);
  EXPECT_EQ(m[1].debut, d1);
  EXPECT_NE(m[1].fin, 0);
  {
    TEnregistreurSalle e(Reglages());  // relancée, et le poste a encore recommencé
    e.Decris(decrite(d3));
    e.Ajoute(RelevePoste("banc-1", 1, 1));
    e.Vide();
    EXPECT_EQ(e.Bilan().creees, 1);
    EXPECT_EQ(e.Bilan().doublons, 0);
  }
  m = marches();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(Numeros(lecture, m[0].id), DeUnA(1));
  EXPECT_EQ(Numeros(lecture, m[1].id), DeUnA(5));
  EXPECT_EQ(Compte(Base(), "SELECT COUNT(*) FROM marches WHERE poste = 'banc-1' AND marche_poste = 1"), 1);
}

// Trois postes, une marche chacun ; la salle relancée les retrouve (rouvertes, jamais doublées),
// une formule changée entre-temps notée, la même non.
TEST_F(Salle, ChaqueMarcheDePosteCreeeUneFoisEtRetrouveeApresUneRelance) {
  const std::vector<std::string> postes = {"banc-1", "banc-2", "banc-3"};
  {
    TEnregistreurSalle e(Reglages());
    for (std::size_t k = 0; k < postes.size(); ++k) {
      e.Decris(DescriptionPoste(postes[k], 100 + static_cast<int64_t>(k)));
      for (int n = 1; n <= 10; ++n) e.Ajoute(RelevePoste(postes[k], 100 + static_cast<int64_t>(k), n));
    }
    e.Decris(DescriptionPoste("banc-1", 100));  // la même, redite (description retenue)
    e.Vide();
    EXPECT_EQ(e.Bilan().creees, 3);
    EXPECT_EQ(e.Bilan().tics, 30);
    const std::optional<std::string> message = e.Message();
    EXPECT_FALSE(message) << *message;
    TLecture lecture(Base());
    ASSERT_EQ(lecture.Marches().size(), 3u);
    for (const std::string& poste : postes) {
      const std::optional<TMarche> m = MarcheDe(lecture, poste);
      ASSERT_TRUE(m) << poste;
      EXPECT_EQ(m->fin, 0) << "en cours";
      EXPECT_EQ(m->tics, 10);
      EXPECT_EQ(m->detail, "détail " + poste);
      EXPECT_EQ(m->debut, InstantTic(0));
    }
  }
  int64_t fin1 = 0;
  {
    TLecture lecture(Base());
    for (const TMarche& m : lecture.Marches()) {
      EXPECT_EQ(m.fin, InstantTic(10)) << m.poste << " : finie à son dernier tic";
      if (m.poste == "banc-1") fin1 = m.fin;
    }
  }
  ASSERT_NE(fin1, 0);
  {
    TEnregistreurSalle e(Reglages());
    e.Decris(DescriptionPoste("banc-1", 100, "2*x", InstantTic(10)));
    e.Decris(DescriptionPoste("banc-2", 101, "x", InstantTic(10)));
    for (int n = 11; n <= 15; ++n) e.Ajoute(RelevePoste("banc-1", 100, n));
    // banc-3 revient sans redire sa description : retrouvée dans la base.
    for (int n = 11; n <= 12; ++n) e.Ajoute(RelevePoste("banc-3", 102, n));
    e.Vide();
    EXPECT_EQ(e.Bilan().creees, 0) << "aucune marche doublée";
    EXPECT_EQ(e.Bilan().sansDescription + e.Bilan().enAttente, 0);
    TLecture lecture(Base());
    ASSERT_EQ(lecture.Marches().size(), 3u);
    const std::optional<TMarche> m1 = MarcheDe(lecture, "banc-1");
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1->fin, 0) << "rouverte";
    EXPECT_EQ(m1->tics, 15);
    EXPECT_EQ(Numeros(lecture, m1->id), DeUnA(15));
    EXPECT_EQ(MarcheDe(lecture, "banc-3")->tics, 12);
    EXPECT_EQ(MarcheDe(lecture, "banc-3")->fin, 0) << "rouverte par ses relevés";
    std::vector<std::string> formules1, formules2;
    for (const auto& f : lecture.Formules(m1->id)) formules1.push_back(f.texte);
    for (const auto& f : lecture.Formules(MarcheDe(lecture, "banc-2")->id)) formules2.push_back(f.texte);
    EXPECT_EQ(formules1, (std::vector<std::string>{"x", "2*x"}));
    EXPECT_EQ(formules2, (std::vector<std::string>{"x"}));
  }
  EXPECT_EQ(Compte(Base(), "SELECT count(*) FROM marches WHERE fin IS NULL"), 0) << "toutes finies à la fermeture";
  EXPECT_EQ(Compte(Base(), "SELECT count(*) FROM voies"), 3 * 2) << "voies écrites une fois";
}

// Quel que soit l'ordre d'arrivée (retards rejoués, doublons de QoS 1, commits entre deux),
// chaque numéro relu une fois, dans l'ordre, à son instant ; `tics` compte les lignes écrites.
TEST_F(Salle, DoublonsLaissesEtRetardsASaPlace) {
  struct TCas {
    const char* nom;
    std::vector<std::vector<int>> lots;  // numéros envoyés, un Vide après chaque lot
    int64_t doublons;
  };
  const std::vector<TCas> cas = {
      {"dans l'ordre", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, 0},
      {"chacun deux fois", {{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10}}, 10},
      {"doublons dans un autre commit", {{1, 2, 3, 4, 5}, {4, 5, 6, 7, 8, 9, 10}, {10}}, 3},
      {"trou comblé après la panne", {{1, 2, 3, 8, 9}, {4, 5, 6, 7}, {10}}, 0},
      {"à rebours", {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}}, 0},
      {"retards mêlés de doublons", {{1, 2, 9, 10}, {3, 4, 5}, {2, 6, 7, 8, 9}}, 2},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    support::DossierTemporaire propre;
    TReglages r;
    r.chemin = propre.Chemin("salle.sqlite");
    int64_t id = 0;
    {
      TEnregistreurSalle e(r);
      e.Decris(DescriptionPoste("banc-1", 5));
      for (const auto& lot : c.lots) {
        for (const int n : lot) e.Ajoute(RelevePoste("banc-1", 5, n));
        e.Vide();
      }
      EXPECT_EQ(e.Bilan().tics, 10);
      EXPECT_EQ(e.Bilan().doublons, c.doublons);
      TLecture lecture(r.chemin);
      const std::optional<TMarche> m = MarcheDe(lecture, "banc-1");
      ASSERT_TRUE(m);
      id = m->id;
      EXPECT_EQ(m->tics, 10);
      EXPECT_EQ(Numeros(lecture, id), DeUnA(10));
    }
    TLecture lecture(r.chemin);
    EXPECT_EQ(lecture.Marche(id)->fin, InstantTic(10));
    EXPECT_EQ(lecture.Marche(id)->debut, InstantTic(0));
  }
}

// Des relevés avant la description de leur marche attendent, au plus kAttenteMax par poste :
// la description venue, ils sont écrits ; au-delà, les plus anciens partent, comptés.
TEST_F(Salle, UnReleveAvantSaDescriptionAttend) {
  constexpr int kEnTrop = 5;
  const int total = static_cast<int>(enregistrement::kAttenteMax) + kEnTrop;
  TEnregistreurSalle e(Reglages());
  e.Decris(DescriptionPoste("banc-2", 1));
  for (int n = 1; n <= total; ++n) e.Ajoute(RelevePoste("banc-1", 9, n));
  e.Ajoute(RelevePoste("banc-2", 1, 1));  // l'autre poste n'attend pas
  e.Vide();
  EXPECT_EQ(e.Bilan().enAttente, static_cast<int64_t>(enregistrement::kAttenteMax));
  EXPECT_EQ(e.Bilan().sansDescription, kEnTrop);
  EXPECT_EQ(e.Bilan().tics, 1);
  {
    TLecture lecture(Base());
    EXPECT_FALSE(MarcheDe(lecture, "banc-1"));
  }
  e.Decris(DescriptionPoste("banc-1", 9, "x", InstantTic(total + 1)));
  e.Vide();
  EXPECT_EQ(e.Bilan().enAttente, 0);
  TLecture lecture(Base());
  const std::optional<TMarche> m = MarcheDe(lecture, "banc-1");
  ASSERT_TRUE(m);
  std::vector<int64_t> attendus;
  for (int n = kEnTrop + 1; n <= total; ++n) attendus.push_back(n);
  EXPECT_EQ(Numeros(lecture, m->id), attendus);
  EXPECT_EQ(m->debut, InstantTic(kEnTrop + 1)) << "son premier tic est plus ancien que la description";
}

// Une nouvelle marche d'un poste finit la précédente à son dernier instant vu ; un tic en retard
// de la précédente s'y écrit encore (sa fin repoussée), sans toucher la nouvelle.
TEST_F(Salle, UneNouvelleMarcheFinitLaPrecedente) {
  TEnregistreurSalle e(Reglages());
  e.Decris(DescriptionPoste("banc-1", 1));
  for (int n = 1; n <= 4; ++n) e.Ajoute(RelevePoste("banc-1", 1, n));
  e.Decris(DescriptionPoste("banc-1", 2, "x", InstantTic(6)));
  for (int n = 7; n <= 9; ++n) e.Ajoute(RelevePoste("banc-1", 2, n));
  e.Vide();
  {
    TLecture lecture(Base());
    const auto marches = lecture.Marches();
    ASSERT_EQ(marches.size(), 2u);
    EXPECT_EQ(marches[0].fin, 0) << "la nouvelle en cours";
    EXPECT_EQ(marches[1].fin, InstantTic(4)) << "la précédente finie à son dernier tic";
    EXPECT_EQ(marches[0].debut, InstantTic(6));
  }
  e.Ajoute(RelevePoste("banc-1", 1, 5));  // rejoué après coup
  e.Ajoute(RelevePoste("banc-1", 2, 10));
  e.Vide();
  TLecture lecture(Base());
  const auto marches = lecture.Marches();
  ASSERT_EQ(marches.size(), 2u);
  EXPECT_EQ(marches[1].fin, InstantTic(5));
  EXPECT_EQ(marches[1].tics, 5);
  EXPECT_EQ(Numeros(lecture, marches[1].id), DeUnA(5));
  EXPECT_EQ(marches[0].fin, 0);
  EXPECT_EQ(marches[0].tics, 4);
}

// Au-delà de la taille permise, les plus anciennes marches finies partent d'abord ; jamais une
// marche qu'un poste écrit encore, même la plus ancienne.
TEST_F(Salle, LesPlusAnciennesMarchesPartentAuDelaDeLaTaillePermise) {
  TReglages r = Reglages();
  r.tailleMax = 256 << 10;
  r.retention = std::chrono::milliseconds(0);
  r.periode = std::chrono::milliseconds(10);
  TEnregistreurSalle e(r);
  e.Decris(DescriptionPoste("vieux", 1, "x", InstantTic(0) - 1000));
  int vieux = 0;
  e.Ajoute(RelevePoste("vieux", 1, ++vieux));
  for (int marche = 1; marche <= 8; ++marche) {
    e.Decris(DescriptionPoste("banc-1", marche, "x", InstantTic(marche * 2000)));
    for (int n = 1; n <= 1500; ++n) {
      TRelevePoste releve = RelevePoste("banc-1", marche, n);
      releve.releve.instant = enregistrement::Instant(InstantTic(marche * 2000 + n));
      e.Ajoute(std::move(releve));
    }
    e.Ajoute(RelevePoste("vieux", 1, ++vieux));  // le vieux poste se montre vivant
    e.Vide();
  }
  const std::optional<std::string> message = e.Message();
  EXPECT_FALSE(message) << *message;
  TLecture lecture(Base());
  const auto marches = lecture.Marches();
  ASSERT_GE(marches.size(), 3u);
  EXPECT_LT(marches.size(), 9u) << "rien n'est parti";
  EXPECT_EQ(marches[0].tics, 1500);
  for (std::size_t k = 0; k + 1 < marches.size(); ++k) {
    EXPECT_EQ(marches[k].poste, "banc-1");
    EXPECT_EQ(marches[k].debut, InstantTic(static_cast<int64_t>(8 - k) * 2000)) << "les plus récentes, sans trou";
  }
  EXPECT_EQ(marches.back().poste, "vieux");
  EXPECT_EQ(marches.back().tics, vieux);
  enregistrement::TBase base(Base(), enregistrement::TBase::TMode::LectureSeule);
  EXPECT_LE(base.Taille(), r.tailleMax + (300 << 10));
}

// Un fichier qui n'est pas une base : mis de côté avec le message du poste, une fois ; les
// marches des postes recommencent dans une base neuve, et leurs tics suivants y vont.
TEST_F(Salle, UneBaseAbimeeEstMiseDeCoteEtLesMarchesRecommencent) {
  std::string dechet;
  for (int k = 0; k < 500; ++k) dechet += "ceci n'est pas une base SQLite ";
  dossier.Ecrit("salle.sqlite", dechet);
  TEnregistreurSalle e(Reglages());
  e.Decris(DescriptionPoste("banc-1", 4));
  e.Ajoute(RelevePoste("banc-1", 4, 1));
  e.Vide();
  e.Ajoute(RelevePoste("banc-1", 4, 2));
  e.Vide();
  const std::optional<std::string> message = e.Message();
  ASSERT_TRUE(message);
  EXPECT_EQ(message->rfind("Le fichier des enregistrements " + Base() + " était abîmé : il est gardé sous ", 0), 0u)
      << *message;
  EXPECT_FALSE(e.Message()) << "un seul message";
  TLecture lecture(Base());
  const std::optional<TMarche> m = MarcheDe(lecture, "banc-1");
  ASSERT_TRUE(m);
  EXPECT_EQ(Numeros(lecture, m->id), DeUnA(2));
}

std::string Fichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// marches-v3.sqlite a été écrit par l'enregistreur de la version 3 : une marche de vingt tics
// (essais::Description(1), formule de EA0 changée en « x/4 » au douzième, essais::Releve(n)),
// puis une seconde (Description(2, "second")) de cinq tics ; l'enregistreur détruit (les deux
// finies, leurs blocs complets résumés), le fichier copié tel quel. Lu tel quel par les
// lecteurs, puis monté à la version 4 par la salle, qui y ajoute ses marches à côté.
TEST_F(Salle, UnFichierDeLaVersion3SeLitPuisMonte) {
  dossier.Ecrit("salle.sqlite", Fichier(std::string(LUMO_DOSSIER_SOURCES) + "/tests/enregistrement/marches-v3.sqlite"));
  ASSERT_EQ(Compte(Base(), enregistrement::sql::kVersion), 3);
  // Les marches du programme (sans poste) : numéros de leurs tics, et ceux que l'aperçu compte
  // (par les résumés de la version 3, là où ils sont).
  using TVue = std::tuple<int64_t, std::string, int64_t, std::vector<int64_t>, int64_t>;
  const auto anciennes = [&] {
    TLecture lecture(Base());
    std::vector<TVue> vues;
    for (const TMarche& m : lecture.Marches()) {
      if (!m.poste.empty()) continue;
      std::vector<int64_t> n;
      lecture.Parcourt(m.id, [&](int64_t k, const releve::TReleve&) {
        n.push_back(k);
        return true;
      });
      vues.emplace_back(m.id, m.detail, m.tics, n, enregistrement::Apercu(lecture, m.id, 4).tics);
    }
    return vues;
  };
  const std::vector<TVue> avant = anciennes();
  ASSERT_EQ(avant.size(), 2u);
  EXPECT_EQ(std::get<1>(avant[0]), "second");
  EXPECT_EQ(std::get<3>(avant[1]), DeUnA(20));
  EXPECT_EQ(std::get<4>(avant[1]), 20);
  {
    TLecture lecture(Base());
    std::vector<std::string> formules;
    for (const auto& f : lecture.Formules(std::get<0>(avant[1]))) formules.push_back(f.texte);
    EXPECT_EQ(formules, (std::vector<std::string>{"x", "x/4"}));
  }
  {
    TEnregistreurSalle e(Reglages());
    e.Decris(DescriptionPoste("banc-1", 3));
    e.Ajoute(RelevePoste("banc-1", 3, 1));
    e.Vide();
    const std::optional<std::string> message = e.Message();
    EXPECT_FALSE(message) << *message;
  }
  EXPECT_EQ(Compte(Base(), enregistrement::sql::kVersion), enregistrement::kVersionSchema);
  EXPECT_EQ(Compte(Base(), "SELECT count(*) FROM marches WHERE poste IS NULL AND marche_poste IS NULL"), 2);
  TLecture lecture(Base());
  const auto marches = lecture.Marches();
  ASSERT_EQ(marches.size(), 3u);
  EXPECT_TRUE(MarcheDe(lecture, "banc-1"));
  EXPECT_EQ(anciennes(), avant);
  EXPECT_EQ(Compte(Base(), "SELECT count(*) FROM resumes WHERE marche = 1"), 2) << "les blocs de la v3 gardés";
}

}  // namespace
