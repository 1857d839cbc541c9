// Le simulateur, chargé comme un nouvel utilisateur le chargerait.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "monitor/Chargement.h"
#include "support/FenetreMemoire.h"
#include "support/Pilotes.h"

namespace {

using common::TGenre;

class Simulateur : public ::testing::Test {
 protected:
  void SetUp() override {
    fenetre.RepondOuvrir(support::CheminPilote("simulateur"));
    monitor::choixpiloteClick(etat, fenetre, {});
  }
  const driver::TPilote& p() const { return etat.pilote; }

  support::FenetreMemoire fenetre;
  driver::TLumoCommun etat;
};

TEST_F(Simulateur, SeChargeAvecSesVoiesEtSaDescription) {
  EXPECT_EQ(fenetre.etat.titre, "Simulateur Lumo : interface de mesure simulée");
  EXPECT_TRUE(fenetre.etat.reglagesActif);
  EXPECT_TRUE(fenetre.etat.boutonFichiersActif);
  const struct {
    TGenre genre;
    int voies;
    std::string premier;
  } cas[] = {{TGenre::EA, 5, "Sinus (V)"},
             {TGenre::SA, 2, "Consigne 0"},
             {TGenre::EB, 5, "Retour R0"},
             {TGenre::SB, 4, "Relais 0"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(support::NomGenre(c.genre));
    for (int i = 0; i < common::NbPlaces(c.genre); ++i) {
      EXPECT_EQ(fenetre.VoieActive(c.genre, i), i < c.voies) << i;
      // Tout indice de 0 à 7 reçoit une réponse, sans texte là où il n'y a pas de voie.
      EXPECT_EQ(driver::NomVoie(p(), c.genre, i).empty(), i >= c.voies) << i;
    }
    EXPECT_EQ(fenetre.Voie(c.genre, 0).nom, c.premier);
    EXPECT_EQ(driver::NomVoie(p(), c.genre, 7), "");
  }
}

TEST_F(Simulateur, LesSortiesGardentCeQuiEstEnvoyeEtLesEntreesLesSuivent) {
  p().stdsad(0, 3.25);
  p().stdsad(1, -1);
  EXPECT_EQ(p().stdrsad(0), 3.25);
  EXPECT_EQ(p().stdrsad(1), -1);
  EXPECT_EQ(p().stdead(4), 3.25);  // « Retour SA0 »

  const struct {
    int32_t envoye, relu, retour;  // le retour ne voit actif que l'état 1
  } cas[] = {{1, 1, 1}, {0, 0, 0}, {2, 2, 0}, {-1, -1, 0}};
  for (const auto& c : cas) {
    p().stdsb(0, c.envoye);
    p().stdsb(1, 1 - c.envoye);
    EXPECT_EQ(p().stdrsb(0), c.relu) << c.envoye;
    EXPECT_EQ(p().stdeb(0), c.retour) << c.envoye;
    EXPECT_EQ(p().stdeb(1), c.envoye == 0 ? 1 : 0) << c.envoye;
  }
  p().stdsb(0, 0);
  p().stdsb(1, 0);
}

TEST_F(Simulateur, LesMesuresRestentDansLeursPlages) {
  for (int n = 0; n < 50; ++n) {
    EXPECT_LE(std::abs(p().stdead(0)), 5.0);
    const double rampe = p().stdead(1);
    EXPECT_GE(rampe, 0.0);
    EXPECT_LT(rampe, 10.0);
    EXPECT_NEAR(p().stdead(2), 2.5, 0.05);
    EXPECT_NEAR(p().stdead(3), 20.0, 1.0);  // four froid : relais de chauffe au repos
  }
  // Le bruit bouge d'une lecture à l'autre.
  EXPECT_NE(p().stdead(2), p().stdead(2));
  // Hors des voies : rien, sans faute.
  EXPECT_EQ(p().stdead(9), 0.0);
  EXPECT_EQ(p().stdrsad(4), 0.0);
  EXPECT_EQ(p().stdeb(8), 0);
}

}  // namespace
