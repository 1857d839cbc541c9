// Transformations et contrôles des voies : double clic, remise à x, page des sorties
// analogiques, clic sur une sortie binaire, points de valeur absents, tics pendant les dialogues.
#include "Banc.h"
#include "runtime/Module.h"

namespace essais {
namespace {

using common::TCouleur;
using common::TGenre;

using Controles = BancPanneau;

// The double click only stores and compiles the formula; the display changes at the next tick,
// which evaluates it on the value read. The recorder gives 3.5 for EA3, so 2*x shows 7.000, and
// EA2, still on x, keeps 2.500.
TEST_F(Controles, LeDoubleClicDemandeLaFormuleEtLeTicSuivantLaMontreTransformee) {
  Charge();
  Tic();
  ASSERT_EQ(ValeurEA(3), "     3.500");
  Formule(3, "2*x");
  ASSERT_EQ(fenetre.demandes.size(), 1u);
  EXPECT_EQ(fenetre.demandes[0].titre, "Fonction de transformation EA3");
  EXPECT_EQ(fenetre.demandes[0].invite, "entrez la nouvelle valeur");
  EXPECT_EQ(fenetre.demandes[0].propose, "x");
  EXPECT_EQ(panneau.formuleEA(3), "2*x");
  EXPECT_EQ(panneau.fonctionEA(3).formule, "2*x");
  EXPECT_EQ(ValeurEA(3), "     3.500");  // rien avant le tic
  Tic();
  EXPECT_EQ(ValeurEA(3), "     7.000");
  EXPECT_EQ(ValeurEA(2), "     2.500");
}

TEST_F(Controles, AnnulerGardeLeTexteEtLeRecompile) {
  Charge();
  Formule(1, "x+1");
  fenetre.AnnuleTexte();
  panneau.valeurEADblClick(1);
  ASSERT_EQ(fenetre.demandes.size(), 2u);
  EXPECT_EQ(fenetre.demandes[1].propose, "x+1");
  EXPECT_EQ(panneau.formuleEA(1), "x+1");
  EXPECT_EQ(panneau.fonctionEA(1).formule, "x+1");
  Tic();
  EXPECT_EQ(ValeurEA(1), "     2.500");
}

TEST_F(Controles, UneFormuleRefuseeMontreLaValeurBruteEtEstReproposee) {
  const char* refusees[] = {"2*(", "2*y", "sin(", "x+", ""};
  Charge();
  for (const char* formule : refusees) {
    // A valid formula comes first in each round. If a refused one left it in force, the tick would
    // show 13.500 instead of the raw 4.500.
    Formule(4, "3*x");
    Formule(4, formule);
    EXPECT_EQ(panneau.formuleEA(4), formule);
    Tic();
    EXPECT_EQ(ValeurEA(4), "     4.500") << "« " << formule << " »";
    fenetre.AnnuleTexte();
    panneau.valeurEADblClick(4);
    EXPECT_EQ(fenetre.demandes.back().propose, formule);
  }
}

TEST_F(Controles, UneFormuleTropLongueEstGardeeEntiereEtReproposee) {
  // Le moteur ne lit que 80 caractères, et un texte de 80 caractères ou plus n'a pas de
  // marque de fin : il ne compile pas et l'entrée montre sa valeur brute.
  const std::string formule = "2*x" + std::string(97, ' ');
  Charge();
  Formule(0, formule);
  EXPECT_EQ(panneau.formuleEA(0), formule);
  Tic();
  EXPECT_EQ(ValeurEA(0), "     0.500");
  fenetre.AnnuleTexte();
  panneau.valeurEADblClick(0);
  EXPECT_EQ(fenetre.demandes.back().propose, formule);
}

TEST_F(Controles, UnDoubleClicSurUneEntreeNonDecouverteNeFaitRien) {
  pilote.Voies(TGenre::EA, 2);
  Charge();
  panneau.valeurEADblClick(5);
  EXPECT_TRUE(fenetre.demandes.empty());
  EXPECT_EQ(panneau.formuleEA(5), "x");
}

TEST_F(Controles, ChaqueClicSurChoixpiloteRemetLesDouzeTransformationsAxMemeAnnule) {
  // Avant tout chargement, rien n'est compilé.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(panneau.formuleEA(i).empty());
  fenetre.AnnuleOuvrir();
  panneau.choixpiloteClick();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(panneau.fonctionEA(i).formule, "x");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(panneau.fonctionSA(i).formule, "x");

  Charge();
  Formule(2, "10*x");
  // Au second clic, la remise est faite avant que le dialogue ne s'ouvre, et le pilote déjà
  // chargé est scruté à travers x pendant le dialogue.
  std::string pendantOuverture;
  fenetre.pendantDialogue = [&] {
    // While the second opening dialog is up, only the first load has been confirmed; the second
    // confirmation brings the count to 2. The test on the count thus picks the opening dialog. If
    // 10*x were still in force there, the tick would show 25.000.
    if (fenetre.confirmations.size() == 1 && pendantOuverture.empty()) {
      Tic();
      pendantOuverture = ValeurEA(2);
    }
  };
  fenetre.AnnuleOuvrir();
  panneau.choixpiloteClick();
  EXPECT_EQ(pendantOuverture, "     2.500");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(panneau.formuleEA(i), "x");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(panneau.formuleSA(i), "x");
  EXPECT_TRUE(fenetre.Voie(TGenre::EA, 2).actif);
  Tic();
  EXPECT_EQ(ValeurEA(2), "     2.500");
}

TEST_F(Controles, PendantLaBoiteDeSaisieLesTicsMontrentLAncienneTransformation) {
  Charge();
  Formule(3, "2*x");
  std::string pendant;
  // The callback ticks while the input box is open, before the new text is stored: 2*x still gives
  // 7.000 there, and 3*x gives 10.500 only after the answer.
  fenetre.pendantDialogue = [&] {
    Tic();
    pendant = ValeurEA(3);
  };
  Formule(3, "3*x");
  EXPECT_EQ(pendant, "     7.000");
  Tic();
  EXPECT_EQ(ValeurEA(3), "    10.500");
}

TEST_F(Controles, PendantLaConfirmationDuChargementLeNouveauPiloteEstDejaScrute) {
  pilote.Voies(TGenre::EA, 2);
  Charge();
  // The first load leaves EA6 inactive. Seeing 6.500 during the second confirmation therefore
  // requires the new discovery to be finished by then.
  pilote.Voies(TGenre::EA, 8);
  std::string pendant;
  fenetre.pendantDialogue = [&] {
    if (fenetre.confirmations.size() == 2) {
      Tic();
      pendant = ValeurEA(6);
    }
  };
  Charge();
  EXPECT_EQ(pendant, "     6.500");
}

TEST_F(Controles, LaPageDesSortiesAnalogiquesRelitLesValeursDesEditionsActives) {
  pilote.Voies(TGenre::SA, 3);
  Charge();
  pilote.Valeur(TGenre::SA, 0, 2.5);
  pilote.Valeur(TGenre::SA, 1, 2);
  pilote.Valeur(TGenre::SA, 2, -0.125);
  Marque();
  // Showing the page rereads each active edit and writes it with 8 decimals, where loading uses 5.
  // It sends nothing itself; the new values go out at the next tick as whole numbers, 2.5 as 2 and
  // -0.125 as 0.
  panneau.TabSAShow();
  EXPECT_EQ(Appels(), (std::vector<std::string>{"stdrsad(0)", "stdrsad(1)", "stdrsad(2)"}));
  EXPECT_EQ(fenetre.TexteSA(0), "2.50000000");
  EXPECT_EQ(fenetre.TexteSA(1), "2.00000000");
  EXPECT_EQ(fenetre.TexteSA(2), "-0.12500000");
  EXPECT_EQ(fenetre.TexteSA(3), "valeurSA3");
  Marque();
  Tic();
  EXPECT_EQ(AppelsDe("stdsad"), (std::vector<std::string>{"stdsad(0,2)", "stdsad(1,2)", "stdsad(2,0)"}));
}

TEST_F(Controles, UnClicSurUneSortieBinaireEnvoieLInverseDeLEtatRelu) {
  struct Cas {
    int relu;
    int envoye;
  };
  // Only a reread state of 1 counts as on and sends 0; 2, 0 and -1 send 1. The click relies on the
  // driver's state, not on the colour shown, which the last tick may have left out of date.
  const Cas cas[] = {{1, 0}, {2, 1}, {0, 1}, {-1, 1}};
  Charge();
  Tic();
  for (std::size_t i = 0; i < std::size(cas); ++i) {
    const int k = static_cast<int>(i);
    pilote.Valeur(TGenre::SB, k, cas[i].relu);
    const TCouleur avant = Couleur(TGenre::SB, k);
    Marque();
    panneau.boutonsbClick(k);
    EXPECT_EQ(Appels(), (std::vector<std::string>{"stdrsb(" + std::to_string(k) + ")",
                                                  "stdsb(" + std::to_string(k) + "," + std::to_string(cas[i].envoye) + ")"}));
    EXPECT_EQ(Couleur(TGenre::SB, k), avant) << "la couleur attend le tic";
    Tic();
    EXPECT_EQ(Couleur(TGenre::SB, k), common::CouleurEtat(cas[i].envoye));
  }
}

TEST_F(Controles, UnClicSurUneSortieBinaireNonDecouverteNeFaitRien) {
  pilote.Voies(TGenre::SB, 2);
  Charge();
  panneau.boutonsbClick(5);
  EXPECT_TRUE(Appels().empty());
}

// « muet » nomme deux voies de chaque genre mais n'a pour valeurs que stdrsb.
TEST_F(Controles, SansSonPointDeValeurUneVoieGardeCeQuElleMontraitEtRienNEstAppele) {
  support::PiloteEssai muet("muet");
  muet.Efface();
  Charge("muet");
  const support::TEtatFenetre avant = fenetre.etat;
  ASSERT_TRUE(fenetre.Voie(TGenre::EA, 1).actif && fenetre.Voie(TGenre::SA, 1).actif &&
              fenetre.Voie(TGenre::EB, 1).actif && fenetre.Voie(TGenre::SB, 1).actif);
  // The fixture's mark follows the recorder's journal, not the one of « muet », so the position is
  // kept by hand.
  const std::size_t dejaNote = muet.Journal().size();

  Tic();
  panneau.TabSAShow();
  panneau.boutonsbClick(0);
  support::TEtatFenetre attendu = avant;
  for (int i = 0; i < 2; ++i) attendu.voies[static_cast<int>(TGenre::SB)][i].couleur = TCouleur::Lime;
  EXPECT_EQ(fenetre.etat, attendu);  // les sorties binaires relues ; le reste tel quel
  const std::vector<std::string> journal = muet.Journal();
  // stdrsb(0) appears once, from the tick. The click on output 0 adds nothing: without stdsb to
  // send the inverse, it does not even reread the state.
  EXPECT_EQ(std::vector<std::string>(journal.begin() + static_cast<std::ptrdiff_t>(dejaNote), journal.end()),
            (std::vector<std::string>{"stdrsb(0)", "stdrsb(1)"}));
  EXPECT_EQ(Evaluations(), 0u);
}

TEST_F(Controles, UneDivisionParZeroDansUneTransformationArreteLeProgramme) {
  Charge();
  pilote.Valeur(TGenre::EA, 0, 0);
  Formule(0, "1/x");
  // The tick runs in the child process of EXPECT_EXIT, so the exit does not end the test program.
  // The fatal path leaves with code 0, hence the message on stderr is what identifies it.
  EXPECT_EXIT(Tic(), ::testing::ExitedWithCode(0),
              "Erreur fatale 3: 'division réelle par zéro'détectée dans Evalue1");
}

// Pendant la boîte fatale, les tics qui arrivent ne font rien : pas de seconde boîte.
monitor::TPanneau* panneauFatal = nullptr;
int boitesFatales = 0;

void PresentateurQuiFaitTiquer(const std::string& message) {
  // Counted before the ticks, which call back into the panel while the division error is still
  // being shown. A second box opened by one of them would raise the count before the message is
  // written.
  ++boitesFatales;
  for (int i = 0; i < 3; ++i) panneauFatal->Timer1Timer();
  std::fprintf(stderr, "%s [boîtes : %d]\n", message.c_str(), boitesFatales);
}

TEST_F(Controles, PendantLaBoiteFataleLesTicsAttendent) {
  Charge();
  pilote.Valeur(TGenre::EA, 0, 0);
  Formule(0, "1/x");
  // The globals and the presenter are set inside the statement, so the change stays in the child
  // process and does not reach other tests. The count of 1 is read from stderr, written after the
  // three ticks.
  EXPECT_EXIT(
      {
        panneauFatal = &panneau;
        runtime::FixePresentateurFatal(PresentateurQuiFaitTiquer);
        Tic();
      },
      ::testing::ExitedWithCode(0), "détectée dans Evalue1 \\[boîtes : 1\\]");
}

}  // namespace
}  // namespace essais
