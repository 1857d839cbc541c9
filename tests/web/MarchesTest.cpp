// /api/marches… : les marches enregistrées servies par le vrai serveur. Le tableau d'une marche
// enregistrée est celui du direct pour les mêmes tics ; l'aperçu a la largeur demandée. Les
// lectures, dans leurs fils, ne retardent jamais le direct ; au-delà de la file, 503.
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BancWeb.h"
#include "LecteurFlux.h"
#include "enregistrement/Apercu.h"
#include "enregistrement/Enregistreur.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"
#include "support/DossierTemporaire.h"
#include "web/Marches.h"

namespace {

using common::TGenre;

// The fixture joins two paths over one SQLite file: the panel feeds the recorder, which writes the
// file, and the server reads it back over HTTP. Tests call enregistrement_->Vide() between the
// last tic and the reads, so that what they compare has reached the file.
class Marches : public essais::BancWeb {
 protected:
  void SetUp() override {
    BancWeb::SetUp();
    // The file path is given while the server is stopped. The restart may bind another port, hence
    // the fresh read of port below.
    serveur.Arrete();
    serveur.FixeEnregistrements(dossier.Chemin("enregistrements.sqlite"));
    ASSERT_TRUE(serveur.Demarre());
    port = serveur.Port();
    enregistrement::TReglages reglages;
    reglages.chemin = dossier.Chemin("enregistrements.sqlite");
    enregistrement_ = std::make_unique<enregistrement::TEnregistreur>(reglages);
    auto* e = enregistrement_.get();
    // The second argument is the key under which the observer is registered; TearDown passes the
    // same pointer to take it back.
    panneau.ObserveVoies([e](const releve::TDescriptionVoies& d) { e->Decris(d); }, e);
    panneau.ObserveReleves([e](const releve::TReleve& r) { e->Ajoute(r); }, e);
  }
  // The observers hold a raw pointer to the recorder, so they are replaced by empty functions
  // before it is destroyed. In the reverse order, a reading published in between would reach a
  // dead object.
  void TearDown() override {
    panneau.ObserveVoies({}, enregistrement_.get());
    panneau.ObserveReleves({}, enregistrement_.get());
    enregistrement_.reset();
  }

  // Declared before the recorder, so the folder is destroyed after it.
  support::DossierTemporaire dossier;
  std::unique_ptr<enregistrement::TEnregistreur> enregistrement_;
};

TEST_F(Marches, UneMarcheEnregistreeSeSertCommeLeDirect) {
  EXPECT_EQ(Get(Avec("/api/marches"))->body, "{\"marches\":[]}") << "pas encore de fichier";
  enregistreur.Voies(TGenre::EB, 2);
  Charge("enregistreur");
  // The answer is prepared before the double-click that changes the text of EA0 from x to x*2.
  // Both texts must then appear in the detail of the run.
  fenetre.RepondTexte("x*2");
  panneau.valeurEADblClick(0);
  for (int tic = 0; tic < 30; ++tic) {
    // EA0 receives 0, 0.5, up to 14.5; doubled by x*2 it shows 0 to 29, the bounds expected from
    // the preview below.
    enregistreur.Valeur(TGenre::EA, 0, tic * 0.5);
    enregistreur.Valeur(TGenre::EB, 1, tic % 2);
    Tic();
  }
  enregistrement_->Vide();

  const httplib::Result liste = Get(Avec("/api/marches"));
  ASSERT_TRUE(liste);
  EXPECT_EQ(liste->status, 200);
  EXPECT_EQ(liste->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_NE(liste->body.find("\"id\":1,"), std::string::npos) << liste->body;
  // The recorder is still open, so the run has no end yet: fin is null and the state is "en
  // cours".
  EXPECT_NE(liste->body.find("\"fin\":null,"), std::string::npos) << liste->body;
  EXPECT_NE(liste->body.find("\"detail\":\"Enregistreur d'appels Lumo\",\"tics\":30,\"etat\":\"en cours\""),
            std::string::npos)
      << liste->body;

  const httplib::Result marche = Get(Avec("/api/marches/1"));
  ASSERT_TRUE(marche);
  EXPECT_EQ(marche->status, 200);
  EXPECT_NE(marche->body.find("{\"genre\":\"EB\",\"indice\":1,\"nom\":\"contact 1\"}"), std::string::npos)
      << marche->body;
  const std::size_t depart = marche->body.find("\"indice\":0,\"texte\":\"x\"}");
  const std::size_t change = marche->body.find("\"indice\":0,\"texte\":\"x*2\"}");
  EXPECT_NE(depart, std::string::npos) << marche->body;
  EXPECT_NE(change, std::string::npos) << marche->body;
  // Offsets in the body give the order: the starting text comes before its change.
  EXPECT_LT(depart, change);

  // Le tableau de la marche enregistrée, octet pour octet celui du direct.
  const httplib::Result direct = Get(Avec("/api/historique.csv"));
  const httplib::Result enregistre = Get(Avec("/api/marches/1/historique.csv"));
  ASSERT_TRUE(direct && enregistre);
  EXPECT_EQ(enregistre->status, 200);
  EXPECT_EQ(enregistre->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  EXPECT_EQ(enregistre->get_header_value("Content-Disposition"), "attachment; filename=\"lumo-marche-1.csv\"");
  EXPECT_EQ(enregistre->body, direct->body);
  // 30 lines for the 30 tics, plus one.
  EXPECT_EQ(std::count(enregistre->body.begin(), enregistre->body.end(), '\n'), 31);

  // With 30 tics for 7 columns, a column has to merge several tics, which is why the reply carries
  // minima and maxima instead of single values.
  const httplib::Result apercu = Get(Avec("/api/marches/1/apercu?largeur=7"));
  ASSERT_TRUE(apercu);
  EXPECT_EQ(apercu->status, 200);
  EXPECT_NE(apercu->body.find("\"tics\":30,\"largeur\":7,"), std::string::npos) << apercu->body;
  // EA0 montre x*2 : de 0 à 29, réparti sur sept colonnes.
  EXPECT_NE(apercu->body.find("\"nom\":\"mesure 0\",\"min\":[0,"), std::string::npos) << apercu->body;
  EXPECT_NE(apercu->body.find(",29]"), std::string::npos) << apercu->body;

  // In turn: an id that was never recorded, one that is not a number, an unknown suffix, a number
  // too large for 64 bits, and an empty id.
  for (const char* introuvable : {"/api/marches/2", "/api/marches/x", "/api/marches/1/autre",
                                  "/api/marches/99999999999999999999", "/api/marches/"}) {
    const httplib::Result r = Get(Avec(introuvable));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404) << introuvable;
  }
  EXPECT_EQ(Get("/api/marches/1/historique.csv")->status, 403) << "sans le jeton";
}

// Porte des fils de lecture : chaque travail s'y arrête tant qu'elle est fermée.
class TPorte {
 public:
  // The arrival is counted and announced before blocking, so Attends can see a thread that is held
  // here. The wait releases the mutex, which lets other threads arrive meanwhile.
  void Passe() {
    std::unique_lock<std::mutex> garde(verrou_);
    ++arrivees_;
    change_.notify_all();
    change_.wait(garde, [this] { return ouverte_; });
  }
  // Counts arrivals since the start, not threads currently held; false after 60 seconds.
  bool Attends(int arrivees) {
    std::unique_lock<std::mutex> garde(verrou_);
    return change_.wait_for(garde, std::chrono::seconds(60), [&] { return arrivees_ >= arrivees; });
  }
  int Arrivees() {
    std::lock_guard<std::mutex> garde(verrou_);
    return arrivees_;
  }
  // Opening is final: no method closes the door again, so later passages go straight through and a
  // second call changes nothing.
  void Ouvre() {
    std::lock_guard<std::mutex> garde(verrou_);
    ouverte_ = true;
    change_.notify_all();
  }

 private:
  std::mutex verrou_;
  std::condition_variable change_;
  int arrivees_ = 0;
  bool ouverte_ = false;
};

// Réponses rendues par des clients qui attendent chacun dans son fil.
class TReponses {
 public:
  // The port and path are captured by copy because the thread outlives the call. The request runs
  // without the mutex, so a blocked one does not hold back the recording of the others.
  void Demande(int port, const std::string& chemin) {
    fils_.emplace_back([this, port, chemin] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(60, 0);
      httplib::Result r = client.Get(chemin);
      std::lock_guard<std::mutex> garde(verrou_);
      // A request that fails without a response is stored with status 0, so it still counts for
      // Attends.
      recues_.push_back({chemin, r ? r->status : 0, r ? r->body : "", r ? r->get_header_value("Retry-After") : ""});
      change_.notify_all();
    });
  }
  // The field order matters: Demande fills this struct by position.
  struct TRecue {
    std::string chemin;
    int statut;
    std::string corps, reessai;
  };
  bool Attends(std::size_t n) {
    std::unique_lock<std::mutex> garde(verrou_);
    return change_.wait_for(garde, std::chrono::seconds(60), [&] { return recues_.size() >= n; });
  }
  // Returns a copy taken under the mutex, so the caller can go through it while other replies
  // arrive.
  std::vector<TRecue> Recues() {
    std::lock_guard<std::mutex> garde(verrou_);
    return recues_;
  }
  // Each thread writes into this object, so it cannot go away before they have all ended, by a
  // reply or a client timeout.
  ~TReponses() {
    for (std::thread& f : fils_) f.join();
  }

 private:
  std::mutex verrou_;
  std::condition_variable change_;
  std::vector<TRecue> recues_;
  std::vector<std::thread> fils_;
};

TEST_F(Marches, LesLecturesBloqueesNeRetardentPasLeDirectEtLaFilePleineRepond503) {
  Charge("simulateur");
  for (int k = 0; k < 300; ++k) Tic();
  enregistrement_->Vide();

  // Deux fils de lecture, une requête en attente au plus ; chaque lecture s'arrête à la porte.
  TPorte porte;
  web::TLimites limites;
  // Two reads held at the door plus one waiting make three accepted requests; of the four sent
  // below, exactly one must be refused.
  limites.filsLecture = 2;
  limites.lecturesEnAttente = 1;
  limites.avantLecture = [&porte] { porte.Passe(); };
  web::TServeur lent(historique, limites);
  // Opens the door even when an ASSERT leaves the test early. Declared after lent, it is destroyed
  // before it, so the server does not shut down with its reading threads still held.
  const struct TOuvreALaFin {
    TPorte& porte;
    ~TOuvreALaFin() { porte.Ouvre(); }
  } ouvreALaFin{porte};
  lent.FixeEnregistrements(dossier.Chemin("enregistrements.sqlite"));
  ASSERT_TRUE(lent.Demarre());
  // This second server has its own token, so its routes are built here.
  auto avec = [&](const std::string& route) { return route + (route.find('?') == std::string::npos ? "?" : "&") + "jeton=" + lent.Jeton(); };
  essais::TLecteurFlux direct(lent.Port(), avec("/api/flux"));
  // The live stream is established before any read is blocked.
  ASSERT_TRUE(direct.Attends(1, "voies"));

  TReponses reponses;
  reponses.Demande(lent.Port(), avec("/api/marches/1/apercu?largeur=50"));
  // Waiting for each arrival before the next request ensures that both threads are taken.
  // Otherwise a request could still be queued when the next one comes, and the wrong one would be
  // refused.
  ASSERT_TRUE(porte.Attends(1));
  reponses.Demande(lent.Port(), avec("/api/marches/1/historique.csv"));
  ASSERT_TRUE(porte.Attends(2)) << "les deux fils de lecture sont pris";
  // Une place dans la file : de ces deux-là, l'une attend, l'autre est refusée tout de suite.
  reponses.Demande(lent.Port(), avec("/api/marches/1"));
  reponses.Demande(lent.Port(), avec("/api/marches"));
  // The three others are held, so the first reply received can only be the refusal. Which of the
  // last two routes gets it depends on thread timing, so the path is not checked.
  ASSERT_TRUE(reponses.Attends(1));
  const auto refusee = reponses.Recues().front();
  EXPECT_EQ(refusee.statut, 503) << refusee.chemin;
  EXPECT_EQ(refusee.reessai, "1");

  // Le direct passe, tic après tic, pendant que les lectures sont bloquées.
  for (std::size_t k = 1; k <= 20; ++k) {
    Tic();
    ASSERT_TRUE(direct.Attends(k)) << "tic " << k;
  }
  // Still two arrivals and one reply after 20 tics: the reads really were blocked throughout the
  // loop.
  EXPECT_EQ(porte.Arrivees(), 2);
  EXPECT_EQ(reponses.Recues().size(), 1u);

  enregistrement_->Vide();  // le fichier ne change plus : les réponses se comparent à une lecture directe
  porte.Ouvre();
  // The refusal and the three released reads.
  ASSERT_TRUE(reponses.Attends(4));
  enregistrement::TLecture lecture(dossier.Chemin("enregistrements.sqlite"));
  std::string tableau;
  tableaux::TTableauMarche lu(dossier.Chemin("enregistrements.sqlite"), 1);
  while (std::optional<std::string> m = lu.Morceau()) tableau += *m;
  for (const auto& r : reponses.Recues()) {
    if (r.statut == 503) continue;
    SCOPED_TRACE(r.chemin);
    EXPECT_EQ(r.statut, 200);
    // The preview and the table are compared with the file read directly; the list and the detail
    // are checked by status only.
    if (r.chemin.find("/apercu") != std::string::npos) {
      EXPECT_EQ(r.corps, web::JsonApercu(enregistrement::Apercu(lecture, 1, 50)));
    } else if (r.chemin.find(".csv") != std::string::npos) {
      EXPECT_EQ(r.corps, tableau);
    }
  }
  // 300 tics before the block and 20 during it, with at least one more line.
  EXPECT_GT(std::count(tableau.begin(), tableau.end(), '\n'), 320) << "les tics d'avant et de pendant";
}

// Sans enregistrement (--sans-enregistrement), les routes répondent qu'il n'y en a pas.
class SansEnregistrement : public essais::BancWeb {};

// No path was given to this server, which differs from a path whose file does not exist yet: that
// case gives an empty list.
TEST_F(SansEnregistrement, LesMarchesSontIntrouvables) {
  const httplib::Result r = Get(Avec("/api/marches"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  EXPECT_EQ(r->body, "Aucun enregistrement.\n");
}

// Un fichier d'un Lumo plus récent : chaque route le dit, aucune ne le lit de travers ni ne
// l'écrit.
class FichierPlusRecent : public essais::BancWeb {
 protected:
  // The inner block closes the database before the server starts, so the file is complete when the
  // routes open it.
  void SetUp() override {
    {
      enregistrement::TBase base(dossier.Chemin("enregistrements.sqlite"), enregistrement::TBase::TMode::Ecriture);
      // The table has a name the server knows but other columns; the version set just below, one
      // above the known schema, is what the routes must react to.
      base.Execute("CREATE TABLE marches (id INTEGER PRIMARY KEY, futur BLOB); INSERT INTO marches VALUES (1, x'00')");
      base.Execute("PRAGMA user_version = " + std::to_string(enregistrement::kVersionSchema + 1));
    }
    BancWeb::SetUp();
    serveur.Arrete();
    serveur.FixeEnregistrements(dossier.Chemin("enregistrements.sqlite"));
    ASSERT_TRUE(serveur.Demarre());
    port = serveur.Port();
  }

  support::DossierTemporaire dossier;
};

TEST_F(FichierPlusRecent, ChaqueRouteLeDit) {
  const std::string octets = dossier.Lit("enregistrements.sqlite");
  for (const char* route : {"/api/marches", "/api/marches/1", "/api/marches/1/apercu", "/api/marches/1/historique.csv"}) {
    const httplib::Result r = Get(Avec(route));
    ASSERT_TRUE(r) << route;
    EXPECT_EQ(r->status, 409) << route;
    EXPECT_EQ(r->body, "Enregistrements illisibles : fichier écrit par une version plus récente de Lumo.\n") << route;
  }
  // Comparing the bytes before and after shows that none of the four routes changed the file.
  EXPECT_EQ(dossier.Lit("enregistrements.sqlite"), octets);
}

}  // namespace
