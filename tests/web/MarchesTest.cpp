// /api/marches… : les marches enregistrées servies par le vrai serveur. Le tableau d'une marche
// enregistrée est celui du direct pour les mêmes tics ; l'aperçu a la largeur demandée.
#include <algorithm>
#include <memory>
#include <string>

#include "BancWeb.h"
#include "enregistrement/Enregistreur.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"
#include "support/DossierTemporaire.h"

namespace {

using common::TGenre;

class Marches : public essais::BancWeb {
 protected:
  void SetUp() override {
    BancWeb::SetUp();
    serveur.Arrete();
    serveur.FixeEnregistrements(dossier.Chemin("enregistrements.sqlite"));
    ASSERT_TRUE(serveur.Demarre());
    port = serveur.Port();
    enregistrement::TReglages reglages;
    reglages.chemin = dossier.Chemin("enregistrements.sqlite");
    enregistrement_ = std::make_unique<enregistrement::TEnregistreur>(reglages);
    auto* e = enregistrement_.get();
    panneau.ObserveVoies([e](const monitor::TDescriptionVoies& d) { e->Decris(d); }, e);
    panneau.ObserveReleves([e](const monitor::TReleve& r) { e->Ajoute(r); }, e);
  }
  void TearDown() override {
    panneau.ObserveVoies({}, enregistrement_.get());
    panneau.ObserveReleves({}, enregistrement_.get());
    enregistrement_.reset();
  }

  support::DossierTemporaire dossier;
  std::unique_ptr<enregistrement::TEnregistreur> enregistrement_;
};

TEST_F(Marches, UneMarcheEnregistreeSeSertCommeLeDirect) {
  EXPECT_EQ(Get(Avec("/api/marches"))->body, "{\"marches\":[]}") << "pas encore de fichier";
  enregistreur.Voies(TGenre::EB, 2);
  Charge("enregistreur");
  fenetre.RepondTexte("x*2");
  panneau.valeurEADblClick(0);
  for (int tic = 0; tic < 30; ++tic) {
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
  EXPECT_LT(depart, change);

  // Le tableau de la marche enregistrée, octet pour octet celui du direct.
  const httplib::Result direct = Get(Avec("/api/historique.csv"));
  const httplib::Result enregistre = Get(Avec("/api/marches/1/historique.csv"));
  ASSERT_TRUE(direct && enregistre);
  EXPECT_EQ(enregistre->status, 200);
  EXPECT_EQ(enregistre->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  EXPECT_EQ(enregistre->get_header_value("Content-Disposition"), "attachment; filename=\"lumo-marche-1.csv\"");
  EXPECT_EQ(enregistre->body, direct->body);
  EXPECT_EQ(std::count(enregistre->body.begin(), enregistre->body.end(), '\n'), 31);

  const httplib::Result apercu = Get(Avec("/api/marches/1/apercu?largeur=7"));
  ASSERT_TRUE(apercu);
  EXPECT_EQ(apercu->status, 200);
  EXPECT_NE(apercu->body.find("\"tics\":30,\"largeur\":7,"), std::string::npos) << apercu->body;
  // EA0 montre x*2 : de 0 à 29, réparti sur sept colonnes.
  EXPECT_NE(apercu->body.find("\"nom\":\"mesure 0\",\"min\":[0,"), std::string::npos) << apercu->body;
  EXPECT_NE(apercu->body.find(",29]"), std::string::npos) << apercu->body;

  for (const char* introuvable : {"/api/marches/2", "/api/marches/x", "/api/marches/1/autre",
                                  "/api/marches/99999999999999999999", "/api/marches/"}) {
    const httplib::Result r = Get(Avec(introuvable));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404) << introuvable;
  }
  EXPECT_EQ(Get("/api/marches/1/historique.csv")->status, 403) << "sans le jeton";
}

// Sans enregistrement (--sans-enregistrement), les routes répondent qu'il n'y en a pas.
class SansEnregistrement : public essais::BancWeb {};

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
  void SetUp() override {
    {
      enregistrement::TBase base(dossier.Chemin("enregistrements.sqlite"), enregistrement::TBase::TMode::Ecriture);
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
  EXPECT_EQ(dossier.Lit("enregistrements.sqlite"), octets);
}

}  // namespace
