// Chaque marche enregistrée dans une vraie base SQLite, dans un dossier temporaire : relue
// égale à ce que la fenêtre a montré, formules datées, deux programmes dans un même fichier,
// base abîmée mise de côté, les plus anciennes marches retirées au-delà de la taille permise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Marches.h"
#include "common/Textes.h"
#include "enregistrement/Apercu.h"
#include "enregistrement/Enregistreur.h"
#include "enregistrement/Lecture.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"
#include "monitor/Banc.h"
#include "support/DossierTemporaire.h"

namespace {

using common::TGenre;
using enregistrement::TEnregistreur;
using essais::Description;
using essais::Releve;
using enregistrement::TLecture;
using enregistrement::TMarche;
using enregistrement::TReglages;

class Enregistrement : public essais::BancPanneau {
 protected:
  void TearDown() override { Detache(); }

  std::string Base() const { return dossier.Chemin("enregistrements.sqlite"); }
  TReglages Reglages() const {
    TReglages r;
    r.chemin = Base();
    return r;
  }
  // L'enregistreur du programme : attaché au panneau comme les courbes.
  void Attache(TReglages reglages) {
    enregistreur = std::make_unique<TEnregistreur>(std::move(reglages));
    TEnregistreur* e = enregistreur.get();
    panneau.ObserveVoies([e](const releve::TDescriptionVoies& d) { e->Decris(d); }, e);
    panneau.ObserveReleves([e](const releve::TReleve& r) { e->Ajoute(r); }, e);
  }
  void Detache() {
    if (!enregistreur) return;
    panneau.ObserveVoies({}, enregistreur.get());
    panneau.ObserveReleves({}, enregistreur.get());
    enregistreur.reset();
  }
  std::vector<std::pair<int64_t, releve::TReleve>> Tics(TLecture& lecture, int64_t marche) {
    std::vector<std::pair<int64_t, releve::TReleve>> tics;
    lecture.Parcourt(marche, [&](int64_t n, const releve::TReleve& r) {
      tics.emplace_back(n, r);
      return true;
    });
    return tics;
  }

  support::DossierTemporaire dossier;
  std::unique_ptr<TEnregistreur> enregistreur;
};

TEST_F(Enregistrement, UneMarcheRelueEstCeQueLaFenetreAMontre) {
  Attache(Reglages());
  pilote.Voies(TGenre::EB, 3);
  pilote.Voies(TGenre::SB, 2);
  Charge();
  Formule(1, "2*x+1");
  // Ce que la fenêtre montre à chaque tic, et ce que le pilote a rendu.
  struct TVu {
    std::vector<std::string> ea;
    std::vector<common::TCouleur> eb;
    releve::TReleve releve;
  };
  std::vector<TVu> vus;
  for (int tic = 0; tic < 12; ++tic) {
    for (int i = 0; i < 8; ++i) pilote.Valeur(TGenre::EA, i, tic * 1.25 - i);
    pilote.Valeur(TGenre::EB, tic % 3, tic % 2);
    if (tic == 6) Formule(0, "x/4");
    Tic();
    TVu vu;
    for (int i = 0; i < 8; ++i) vu.ea.push_back(ValeurEA(i));
    for (int i = 0; i < 3; ++i) vu.eb.push_back(Couleur(TGenre::EB, i));
    vu.releve = panneau.Modele().dernier;
    vus.push_back(vu);
  }
  enregistreur->Vide();

  TLecture lecture(Base());
  const std::vector<TMarche> marches = lecture.Marches();
  ASSERT_EQ(marches.size(), 1u);
  const TMarche& m = marches[0];
  EXPECT_EQ(m.pilote, support::CheminPilote("enregistreur"));
  EXPECT_EQ(m.detail, panneau.Modele().Detail());
  EXPECT_EQ(m.tics, 12);
  EXPECT_TRUE(m.enCours);
  EXPECT_EQ(m.fin, 0);

  // Les voies : celles que la fenêtre active, sous ses noms.
  std::size_t actives = 0;
  for (TGenre g : {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB})
    for (int i = 0; i < common::NbPlaces(g); ++i) actives += fenetre.VoieActive(g, i);
  const auto voies = lecture.Voies(m.id);
  ASSERT_EQ(voies.size(), actives);
  for (const auto& v : voies) {
    EXPECT_TRUE(fenetre.VoieActive(v.genre, v.indice));
    EXPECT_EQ(v.nom, fenetre.Voie(v.genre, v.indice).nom);
  }

  // Les formules : celles du départ, puis chaque changement à son heure.
  const auto formules = lecture.Formules(m.id);
  ASSERT_EQ(formules.size(), 8u + 2u);
  EXPECT_EQ(formules[8].indice, 1);
  EXPECT_EQ(formules[8].texte, "2*x+1");
  EXPECT_EQ(formules[9].indice, 0);
  EXPECT_EQ(formules[9].texte, "x/4");
  EXPECT_GE(formules[9].instant, formules[8].instant);
  EXPECT_GE(formules[8].instant, m.debut);

  // Chaque tic : la valeur affichée, la lecture brute, les états, l'heure à la microseconde.
  const auto tics = Tics(lecture, m.id);
  ASSERT_EQ(tics.size(), vus.size());
  for (std::size_t k = 0; k < tics.size(); ++k) {
    SCOPED_TRACE(k);
    const auto& [n, r] = tics[k];
    EXPECT_EQ(n, static_cast<int64_t>(k + 1));
    const TVu& vu = vus[k];
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(common::TexteReel(r.ea[i], 3), vu.ea[static_cast<std::size_t>(i)]) << "EA" << i;
      EXPECT_EQ(r.brutEA[i], static_cast<double>(k) * 1.25 - i) << "EA" << i;
    }
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(r.eb[i] != 0, vu.eb[static_cast<std::size_t>(i)] == common::TCouleur::Lime) << "EB" << i;
    EXPECT_EQ(r.scrutees, vu.releve.scrutees);
    EXPECT_EQ(r.sa, vu.releve.sa);
    EXPECT_EQ(r.sb, vu.releve.sb);
    EXPECT_EQ(r.secondes, vu.releve.secondes);
    EXPECT_EQ(enregistrement::Microsecondes(r.instant), enregistrement::Microsecondes(vu.releve.instant));
  }

  // Un nouveau chargement finit la marche et en commence une autre ; la fin du programme
  // finit la dernière.
  Charge();
  Tic();
  Detache();
  const std::vector<TMarche> apres = TLecture(Base()).Marches();
  ASSERT_EQ(apres.size(), 2u);
  EXPECT_EQ(apres[1].id, m.id);
  EXPECT_GE(apres[1].fin, apres[1].debut);
  EXPECT_LE(apres[1].fin, apres[0].debut);
  EXPECT_EQ(apres[1].tics, 12);
  EXPECT_EQ(apres[0].tics, 1);
  EXPECT_NE(apres[0].fin, 0);
  EXPECT_FALSE(apres[0].enCours);
}

// Deux programmes (deux boîtes sur un ordinateur) dans le même fichier, en même temps.
TEST_F(Enregistrement, DeuxProgrammesDansLeMemeFichierNePerdentAucunTic) {
  constexpr int kTics = 300;
  auto programme = [this](const std::string& detail) {
    TReglages r = Reglages();
    r.periode = std::chrono::milliseconds(20);
    TEnregistreur e(r);
    e.Decris(Description(1, detail));
    // Un commit tous les dix tics : les deux fils d'écriture se disputent le fichier.
    for (int n = 1; n <= kTics; ++n) {
      e.Ajoute(Releve(n));
      if (n % 10 == 0) e.Vide();
    }
    e.Vide();
    const std::optional<std::string> message = e.Message();
    EXPECT_FALSE(message) << *message;
  };
  std::thread a(programme, "boîte A"), b(programme, "boîte B");
  a.join();
  b.join();
  TLecture lecture(Base());
  const auto marches = lecture.Marches();
  ASSERT_EQ(marches.size(), 2u);
  for (const TMarche& m : marches) {
    SCOPED_TRACE(m.detail);
    EXPECT_EQ(m.tics, kTics);
    const auto tics = Tics(lecture, m.id);
    ASSERT_EQ(tics.size(), static_cast<std::size_t>(kTics));
    for (int n = 1; n <= kTics; ++n) EXPECT_EQ(tics[static_cast<std::size_t>(n - 1)].second.brutEA[0], n);
  }
}

// Un fichier qui n'est pas une base : gardé tel quel sous un autre nom, un message, une fois,
// et l'enregistrement continue dans une base neuve.
TEST_F(Enregistrement, UneBaseAbimeeEstMiseDeCoteJamaisEcrasee) {
  std::string dechet;
  for (int k = 0; k < 500; ++k) dechet += "ceci n'est pas une base SQLite ";
  dossier.Ecrit("enregistrements.sqlite", dechet);
  TEnregistreur e(Reglages());
  e.Decris(Description(1, "simulateur"));
  e.Ajoute(Releve(1));
  e.Vide();
  e.Ajoute(Releve(2));
  e.Vide();
  const std::optional<std::string> message = e.Message();
  ASSERT_TRUE(message);
  EXPECT_NE(message->find("abîmé"), std::string::npos) << *message;
  EXPECT_FALSE(e.Message()) << "un seul message";

  std::vector<std::string> deCote;
  for (const auto& f : std::filesystem::directory_iterator(dossier.Chemin()))
    if (f.path().filename().string().starts_with("enregistrements.sqlite.abime-"))
      deCote.push_back(f.path().filename().string());
  ASSERT_EQ(deCote.size(), 1u);
  EXPECT_NE(message->find(deCote[0]), std::string::npos) << *message;
  EXPECT_EQ(dossier.Lit(deCote[0]), dechet);

  TLecture lecture(Base());
  const auto marches = lecture.Marches();
  ASSERT_EQ(marches.size(), 1u);
  EXPECT_EQ(marches[0].tics, 2);
}

// Au-delà de la taille permise, les marches les plus anciennes partent d'abord ; jamais celle
// en cours, ni celle qu'un autre programme enregistre encore.
TEST_F(Enregistrement, LesPlusAnciennesMarchesPartentAuDelaDeLaTaillePermise) {
  TReglages r = Reglages();
  r.tailleMax = 256 << 10;
  r.retention = std::chrono::milliseconds(0);
  r.periode = std::chrono::milliseconds(10);
  TReglages autreReglages = r;
  autreReglages.tailleMax = int64_t{1} << 40;
  TEnregistreur autre(autreReglages);  // une autre boîte, plus ancienne, qui tourne encore
  autre.Decris(Description(1, "autre"));
  autre.Ajoute(Releve(1));
  autre.Vide();
  {
    TEnregistreur e(r);
    for (uint64_t chargement = 1; chargement <= 8; ++chargement) {
      e.Decris(Description(chargement, "marche " + std::to_string(chargement)));
      for (int n = 1; n <= 1500; ++n) e.Ajoute(Releve(n));
      e.Vide();
      autre.Ajoute(Releve(2));  // l'autre se montre vivante
      autre.Vide();
    }
    const std::optional<std::string> message = e.Message();
    EXPECT_FALSE(message) << *message;
    TLecture lecture(Base());
    const auto marches = lecture.Marches();
    ASSERT_GE(marches.size(), 3u);
    EXPECT_LT(marches.size(), 9u) << "rien n'est parti";
    // La plus récente, en cours, d'abord ; puis les plus récentes des finies, sans trou ; l'autre.
    EXPECT_EQ(marches[0].detail, "marche 8");
    EXPECT_EQ(marches[0].tics, 1500);
    for (std::size_t k = 1; k + 1 < marches.size(); ++k)
      EXPECT_EQ(marches[k].detail, "marche " + std::to_string(8 - k));
    EXPECT_EQ(marches.back().detail, "autre");
    enregistrement::TBase base(Base(), enregistrement::TBase::TMode::LectureSeule);
    EXPECT_LE(base.Taille(), r.tailleMax + (300 << 10));
    // Les résumés partent avec leur marche ; ceux des marches restées sont là.
    const auto compte = [&](const char* sql) {
      enregistrement::TRequete q(base, sql);
      return q.Pas() ? q.Entier(0) : -1;
    };
    EXPECT_EQ(compte("SELECT count(*) FROM resumes WHERE marche NOT IN (SELECT id FROM marches)"), 0);
    EXPECT_EQ(compte("SELECT count(DISTINCT marche) FROM resumes"), static_cast<int64_t>(marches.size()));
  }
}

}  // namespace

namespace {

// L'aperçu : des colonnes de même durée, le plus petit et le plus grand de chacune ; une
// valeur non finie ne compte pas, une colonne sans point est vide.
TEST(Apercu, ColonnesDeMemeDureeAvecLeurMinimumEtLeurMaximum) {
  support::DossierTemporaire dossier;
  TReglages r;
  r.chemin = dossier.Chemin("enregistrements.sqlite");
  {
    TEnregistreur e(r);
    releve::TDescriptionVoies d = Description(1, "aperçu");
    e.Decris(d);
    const auto t0 = std::chrono::system_clock::now();
    for (int n = 0; n < 100; ++n) {
      releve::TReleve releve;
      releve.instant = t0 + std::chrono::milliseconds(200 * n);
      releve.NoteEA(0, n == 55 ? std::nan("") : n, 0);
      if (n % 2 == 0) releve.NoteEB(1, n % 4 == 0);
      e.Ajoute(releve);
    }
  }
  TLecture lecture(r.chemin);
  const int64_t marche = lecture.Marches().at(0).id;
  const enregistrement::TApercu a = enregistrement::Apercu(lecture, marche, 10);
  EXPECT_EQ(a.tics, 100);
  EXPECT_EQ(a.fin - a.debut, 99 * 200'000);
  ASSERT_EQ(a.voies.size(), 2u);
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(a.min[0][k], 10 * k);
    EXPECT_EQ(a.max[0][k], k == 5 ? 59 : 10 * k + 9);
    EXPECT_EQ(a.min[1][k], 0);
    EXPECT_EQ(a.max[1][k], 1);
  }
  // Plus de colonnes que de tics : des colonnes vides ; la largeur reste dans ses bornes.
  const enregistrement::TApercu large = enregistrement::Apercu(lecture, marche, 1000);
  EXPECT_EQ(std::count_if(large.min[0].begin(), large.min[0].end(), [](double x) { return !std::isnan(x); }), 99);
  EXPECT_EQ(enregistrement::Apercu(lecture, marche, 0).largeur, 1);
  EXPECT_EQ(enregistrement::Apercu(lecture, marche, 1 << 30).largeur, enregistrement::kLargeurApercuMax);
  EXPECT_EQ(enregistrement::Apercu(lecture, marche + 1, 10).tics, 0) << "marche inconnue";
  // Zoom sur les tics 20 à 39 : deux colonnes de dix.
  const enregistrement::TApercu zoom = enregistrement::Apercu(lecture, marche, 2, a.debut + 20 * 200'000, a.debut + 39 * 200'000);
  EXPECT_EQ(zoom.tics, 20);
  EXPECT_EQ(zoom.min[0], (std::vector<double>{20, 30}));
  EXPECT_EQ(zoom.max[0], (std::vector<double>{29, 39}));
}

}  // namespace
