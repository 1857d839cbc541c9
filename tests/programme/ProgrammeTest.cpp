// Le programme assemblé sur une fenêtre en mémoire, comme le serait un programme sans fenêtre :
// le pilote de la ligne chargé sans dialogue d'ouverture, chaque tic enregistré, une panne dite
// sur la sortie d'erreur et montrée par la fenêtre.
#include "programme/Programme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enregistrement/Lecture.h"
#include "programme/Depart.h"
#include "support/DossierTemporaire.h"
#include "support/FenetreMemoire.h"
#include "support/Pilotes.h"

namespace {

using support::CheminPilote;

const char* const kConfirmation = "chargement du pilote terminé";

TEST(Programme, LePiloteDeLaLigneSeChargeSansDialogueEtChaqueTicSEnregistre) {
  support::DossierTemporaire dossier;
  const std::string base = dossier.Chemin("marches.sqlite");
  const programme::TOptions options = programme::LitLigne(
      {"--enregistrements=" + base, CheminPilote("simulateur")}, std::nullopt);
  ASSERT_EQ(options.erreur, "");
  // Le chemin tel que la ligne le rend (séparateurs de la plate-forme).
  const std::string simulateur = programme::Absolu(CheminPilote("simulateur"));

  support::FenetreMemoire fenetre;  // aucune réponse prévue : un dialogue d'ouverture serait une faute
  std::vector<std::string> pannes;
  {
    programme::TProgramme lumo(fenetre, [&](const std::string& m) { pannes.push_back(m); });
    fenetre.changementSA = [&](int k, const std::string& texte) { lumo.Panneau().valeurSAChange(k, texte); };
    lumo.Configure(options);
    lumo.Demarre(options);
    EXPECT_EQ(fenetre.confirmations, std::vector<std::string>{kConfirmation});
    EXPECT_TRUE(fenetre.nomsProposes.empty());
    EXPECT_EQ(lumo.Panneau().Etat().nomDialogue, simulateur);
    for (int n = 0; n < 5; ++n) lumo.Panneau().Timer1Timer();

    // Le chargement suivant passe par le dialogue de la fenêtre, qui propose le même pilote.
    fenetre.RepondOuvrir(simulateur);
    lumo.Panneau().choixpiloteClick();
    EXPECT_EQ(fenetre.nomsProposes, std::vector<std::string>{simulateur});
    lumo.Panneau().Timer1Timer();
  }  // la fin du programme finit la marche et ferme le fichier
  EXPECT_TRUE(pannes.empty());

  enregistrement::TLecture lecture(base);
  const std::vector<enregistrement::TMarche> marches = lecture.Marches();
  ASSERT_EQ(marches.size(), 2u);  // la plus récente d'abord
  EXPECT_EQ(marches[1].pilote, simulateur);
  EXPECT_EQ(marches[1].tics, 5);
  EXPECT_EQ(marches[0].tics, 1);
  EXPECT_NE(marches[1].fin, 0);
  EXPECT_NE(marches[0].fin, 0);
}

TEST(Programme, UnePanneSeDitSurLaSortieDErreurEtAuTicSuivantParLaFenetre) {
  support::DossierTemporaire dossier;
  dossier.Ecrit("fichier", "pas un dossier");
  const std::string base = dossier.Chemin("fichier") + "/marches.sqlite";
  support::FenetreMemoire fenetre;
  fenetre.RepondOuvrir(CheminPilote("simulateur"));
  std::vector<std::string> pannes;
  programme::TProgramme lumo(fenetre, [&](const std::string& m) { pannes.push_back(m); });
  enregistrement::TReglages reglages;
  reglages.chemin = base;
  lumo.Enregistre(reglages);
  // La description d'une marche presse le fil d'écriture : son échec peut déjà se savoir au
  // chargement, que la capture couvre donc aussi.
  testing::internal::CaptureStderr();
  lumo.Panneau().choixpiloteClick();
  lumo.Panneau().Timer1Timer();
  lumo.Enregistrement()->Enregistreur().Vide();  // le fil d'écriture a essayé, et échoué
  lumo.Panneau().Timer1Timer();                  // le tic suivant l'apprend
  lumo.Panneau().Timer1Timer();
  const std::string sortie = testing::internal::GetCapturedStderr();

  ASSERT_EQ(pannes.size(), 1u);
  EXPECT_TRUE(pannes[0].starts_with("Enregistrement suspendu : ")) << pannes[0];
  EXPECT_NE(pannes[0].find(base), std::string::npos) << pannes[0];
  EXPECT_EQ(sortie, "lumo : " + pannes[0] + "\n");
  // Les boîtes se montrent hors du tic, par la fenêtre : le programme ne l'a pas appelée.
  EXPECT_TRUE(fenetre.erreurs.empty());
}

}  // namespace
