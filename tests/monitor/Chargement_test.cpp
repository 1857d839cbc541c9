// Séquence de chargement et découverte des voies : vrais pilotes d'essai, fenêtre en mémoire.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "monitor/Chargement.h"
#include "support/FenetreMemoire.h"
#include "support/Pilotes.h"

namespace {

using common::TGenre;
using support::CheminPilote;
using support::CheminSource;
using support::FenetreMemoire;
using support::PiloteEssai;

constexpr TGenre kGenres[] = {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB};
const char* const kConfirmation = "chargement du pilote terminé";

// Les appels qu'une découverte complète adresse au pilote pour n voies d'un genre : deux
// questions par voie qui a une place (plus la relecture des sorties analogiques), une pour
// les autres, et la question sans réponse qui clôt la liste.
std::vector<std::string> Decouverte(const std::string& nom, int n, int places, bool relecture) {
  std::vector<std::string> appels;
  // The loop goes one step past the last named channel, because the question that gets no answer
  // is a call too. For n = 10 and places = 8, indices 0 to 7 are asked twice and 8, 9 and 10 once,
  // which makes 19 calls; for n = 0 the single question on index 0 remains.
  for (int i = 0; i <= n; ++i) {
    const std::string question = nom + "(" + std::to_string(i) + ")";
    appels.push_back(question);
    if (i == n || i >= places) continue;
    appels.push_back(question);
    if (relecture) appels.push_back("stdrsad(" + std::to_string(i) + ")");
  }
  return appels;
}

std::vector<std::string> Suite(std::initializer_list<std::vector<std::string>> parties) {
  std::vector<std::string> tout;
  for (const auto& partie : parties) tout.insert(tout.end(), partie.begin(), partie.end());
  return tout;
}

// Indices actifs d'un genre.
std::vector<int> Actives(const FenetreMemoire& fenetre, TGenre genre) {
  std::vector<int> indices;
  for (int i = 0; i < common::NbPlaces(genre); ++i)
    if (fenetre.VoieActive(genre, i)) indices.push_back(i);
  return indices;
}

class Chargement : public ::testing::Test {
 protected:
  void SetUp() override {
    // Les bibliothèques restent chargées d'un essai à l'autre : chacune repart de zéro.
    for (const char* nom :
         {"enregistreur", "noms_vides", "dix_entrees", "trou", "partiel", "sans_fin"})
      PiloteEssai(nom).Efface();
    etapes.remiseTransformations = [this] { ++remises; };
    etapes.liaisonFichiers = [this] { ++liaisons; };
  }

  // Un clic sur « choixpilote » où l'utilisateur choisit ce fichier.
  void Choisit(const std::string& chemin) {
    fenetre.RepondOuvrir(chemin);
    monitor::choixpiloteClick(etat, fenetre, etapes);
  }
  void Charge(const std::string& pilote) { Choisit(CheminPilote(pilote)); }
  // Un clic où l'utilisateur annule le dialogue.
  void Annule() {
    fenetre.AnnuleOuvrir();
    monitor::choixpiloteClick(etat, fenetre, etapes);
  }

  FenetreMemoire fenetre;
  // Kept from one click to the next within a test: the driver in place, the base name and the path
  // last chosen. The reload and cancel tests depend on this carry-over, while each new test starts
  // with none of it.
  driver::TLumoCommun etat;
  monitor::TEtapesChargement etapes;
  int remises = 0, liaisons = 0;
  PiloteEssai enregistreur{"enregistreur"};
};

TEST_F(Chargement, AppelsAuPiloteDansLOrdreEtEtapesAuxDeuxBouts) {
  std::vector<std::string> fenetreAuDebut, appelsALaConfirmation;
  // Starts at a value that differs from the expected 1, so the check cannot pass if the linking
  // step never runs.
  size_t confirmationsALaLiaison = 99;
  // Copies the window journal at the moment of the reset. An empty copy proves that the reset
  // comes even before the file button is turned off, which is the first entry in the journal.
  etapes.remiseTransformations = [&] { ++remises, fenetreAuDebut = fenetre.journal; };
  etapes.liaisonFichiers = [&] {
    ++liaisons, confirmationsALaLiaison = fenetre.confirmations.size();
  };
  // The callback runs in each dialog, first the opening one and then the confirmation, and each
  // run overwrites the copy. What is left at the end is the driver journal as it stood at the
  // confirmation; since it already equals the final journal, no driver call comes later.
  fenetre.pendantDialogue = [&] { appelsALaConfirmation = enregistreur.Journal(); };

  Charge("enregistreur");

  // The order of the genres is fixed: EA, SA, EB, SB. Only SA has the extra reread, so a recorder
  // with its places full gives 1 + 17 + 13 + 17 + 17 = 65 calls.
  const std::vector<std::string> attendus = Suite({{"stddetail()"},
                                                   Decouverte("stdnead", 8, 8, false),
                                                   Decouverte("stdnsad", 4, 4, true),
                                                   Decouverte("stdneb", 8, 8, false),
                                                   Decouverte("stdnsb", 8, 8, false)});
  EXPECT_EQ(enregistreur.Journal(), attendus);
  // Rien ne précède la remise des transformations ; la confirmation suit tout appel au
  // pilote ; la liaison des fichiers vient après elle.
  EXPECT_EQ(remises, 1);
  EXPECT_TRUE(fenetreAuDebut.empty());
  EXPECT_EQ(appelsALaConfirmation, attendus);
  EXPECT_EQ(fenetre.confirmations, std::vector<std::string>{kConfirmation});
  EXPECT_EQ(liaisons, 1);
  EXPECT_EQ(confirmationsALaLiaison, 1u);
  // Le bouton des fichiers est désactivé avant le dialogue, réactivé après stddetail.
  ASSERT_GE(fenetre.journal.size(), 5u);
  EXPECT_EQ(fenetre.journal[0], "ActiveBoutonFichiers(0)");
  EXPECT_EQ(fenetre.journal[1], "DialogueOuvrir()");
  EXPECT_EQ(fenetre.journal[2], "ActiveReglages(1)");
  EXPECT_EQ(fenetre.journal[3], "FixeTitre(Enregistreur d'appels Lumo)");
  EXPECT_EQ(fenetre.journal[4], "ActiveBoutonFichiers(1)");
  EXPECT_EQ(fenetre.journal.back(), std::string("Confirme(") + kConfirmation + ")");

  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(fenetre.Voie(TGenre::EA, i).nom, "mesure " + std::to_string(i));
    EXPECT_EQ(fenetre.Voie(TGenre::EB, i).nom, "contact " + std::to_string(i));
    EXPECT_EQ(fenetre.Voie(TGenre::SB, i).nom, "relais " + std::to_string(i));
    // L'étiquette de valeur garde sa légende jusqu'au premier tic.
    EXPECT_EQ(fenetre.Voie(TGenre::EA, i).valeur, "valeurEA" + std::to_string(i));
  }
  for (TGenre genre : kGenres)
    EXPECT_EQ(Actives(fenetre, genre).size(), static_cast<size_t>(common::NbPlaces(genre)));
}

// An empty name and a null name must end a list in the same way, whether at index 0 or further on.
TEST_F(Chargement, TexteVideEtPointeurNulFinissentLaListe) {
  Charge("noms_vides");
  // EA vide dès 0, SA vide en 2, EB nul dès 0, SB nul en 3.
  EXPECT_EQ(Actives(fenetre, TGenre::EA), (std::vector<int>{}));
  EXPECT_EQ(Actives(fenetre, TGenre::SA), (std::vector<int>{0, 1}));
  EXPECT_EQ(Actives(fenetre, TGenre::EB), (std::vector<int>{}));
  EXPECT_EQ(Actives(fenetre, TGenre::SB), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(fenetre.Voie(TGenre::SA, 1).nom, "sortie 1");
  EXPECT_EQ(fenetre.Voie(TGenre::SB, 2).nom, "sortie binaire 2");
  // Les voies sans nom gardent leur légende de départ.
  EXPECT_EQ(fenetre.Voie(TGenre::EA, 0).nom, "  ea0");
  EXPECT_EQ(fenetre.Voie(TGenre::EB, 0).nom, "eb0");
  EXPECT_EQ(fenetre.Voie(TGenre::SA, 2).nom, "labelsa2");
  EXPECT_EQ(PiloteEssai("noms_vides").Journal(), Suite({{"stddetail()"},
                                                        Decouverte("stdnead", 0, 8, false),
                                                        Decouverte("stdnsad", 2, 4, true),
                                                        Decouverte("stdneb", 0, 8, false),
                                                        Decouverte("stdnsb", 3, 8, false)}));
  // stddetail rend un pointeur nul : le titre devient vide, le bouton des fichiers s'active.
  EXPECT_EQ(fenetre.etat.titre, "");
  EXPECT_TRUE(fenetre.etat.boutonFichiersActif);
}

// This driver names more channels than the window has places for EA, SA and EB, while SB fits
// exactly. The surplus must neither write past the last place nor shorten the walk: EA is asked up
// to index 10 although index 7 is the last one shown.
TEST_F(Chargement, VoiesEnTropDemandeesPuisIgnorees) {
  Charge("dix_entrees");  // 10 EA, 6 SA, 9 EB, 8 SB
  EXPECT_EQ(Actives(fenetre, TGenre::EA), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Actives(fenetre, TGenre::SA), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(fenetre.Voie(TGenre::EA, 7).nom, "entrée 7");
  EXPECT_EQ(fenetre.TexteSA(3), "  30.00000");
  // Noms demandés jusqu'au premier sans réponse ; aucune valeur demandée pour 8 et 9,
  // aucune relecture pour les sorties 4 et 5.
  EXPECT_EQ(PiloteEssai("dix_entrees").Journal(), Suite({{"stddetail()"},
                                                         Decouverte("stdnead", 10, 8, false),
                                                         Decouverte("stdnsad", 6, 4, true),
                                                         Decouverte("stdneb", 9, 8, false),
                                                         Decouverte("stdnsb", 8, 8, false)}));
}

// The walk stops at the first index without a name and does not look beyond it. EA has 0 and 1 but
// not 2, so 3 and 4 are not even asked; EB has only 1, so the missing 0 hides it and the genre
// ends up empty.
TEST_F(Chargement, UnTrouArreteLaDecouverte) {
  Charge("trou");  // EA 0, 1, 3, 4 ; SA 0, 2 ; EB 1 ; SB 0 à 5 et 7
  EXPECT_EQ(Actives(fenetre, TGenre::EA), (std::vector<int>{0, 1}));
  EXPECT_EQ(Actives(fenetre, TGenre::SA), (std::vector<int>{0}));
  EXPECT_EQ(Actives(fenetre, TGenre::EB), (std::vector<int>{}));
  EXPECT_EQ(Actives(fenetre, TGenre::SB), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(fenetre.Voie(TGenre::EA, 3).nom, " ea3");
  EXPECT_EQ(PiloteEssai("trou").Journal(), Suite({{"stddetail()"},
                                                  Decouverte("stdnead", 2, 8, false),
                                                  Decouverte("stdnsad", 1, 4, true),
                                                  Decouverte("stdneb", 0, 8, false),
                                                  Decouverte("stdnsb", 6, 8, false)}));
}

// The second discovery must turn off what the first one had turned on, not just turn on what it
// finds. With SB reduced to 0 channels, the first question already goes unanswered and its eight
// places must become inactive.
TEST_F(Chargement, RechargementAvecMoinsDeVoies) {
  Charge("enregistreur");
  enregistreur.Voies(TGenre::EA, 3);
  enregistreur.Voies(TGenre::SA, 1);
  enregistreur.Voies(TGenre::EB, 5);
  enregistreur.Voies(TGenre::SB, 0);
  Charge("enregistreur");
  EXPECT_EQ(Actives(fenetre, TGenre::EA), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Actives(fenetre, TGenre::SA), (std::vector<int>{0}));
  EXPECT_EQ(Actives(fenetre, TGenre::EB), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Actives(fenetre, TGenre::SB), (std::vector<int>{}));
  // Les voies disparues gardent le nom du chargement précédent, désactivées.
  for (int i = 5; i < 8; ++i)
    EXPECT_EQ(fenetre.Voie(TGenre::EB, i).nom, "contact " + std::to_string(i));
  EXPECT_EQ(fenetre.Voie(TGenre::SA, 3).nom, "consigne 3");
  EXPECT_EQ(fenetre.Voie(TGenre::SB, 0).nom, "relais 0");
}

// A genre whose name entry point is absent is skipped altogether: no question, no activation and
// no deactivation. This differs from a genre with zero names, which goes inactive as a whole. EB
// thus keeps the recorder's channels while EA, SA and SB are rediscovered.
TEST_F(Chargement, GenreSansPointDeNomLaissePageTelleQuelle) {
  // Set before the first load so that the edit receives a text of its own; finding "   2.00000"
  // again after « partiel » shows that nothing rewrote it.
  enregistreur.Valeur(TGenre::SA, 0, 2);
  Charge("enregistreur");
  const support::TEtatFenetre avant = fenetre.etat;
  PiloteEssai partiel("partiel");

  Charge("partiel");  // ni stdneb, ni stdrsad, ni stddetail, ni stdcalibration

  // Page EB exactement comme l'enregistreur l'a laissée, voies actives comprises.
  EXPECT_EQ(fenetre.etat.voies[static_cast<int>(TGenre::EB)],
            avant.voies[static_cast<int>(TGenre::EB)]);
  EXPECT_EQ(Actives(fenetre, TGenre::EA), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(fenetre.Voie(TGenre::EA, 2).nom, "puissance");
  EXPECT_EQ(fenetre.Voie(TGenre::EA, 3).nom, "mesure 3");
  EXPECT_EQ(Actives(fenetre, TGenre::SA), (std::vector<int>{0, 1}));
  EXPECT_EQ(fenetre.Voie(TGenre::SA, 1).nom, "commande B");
  // Sans relecture, l'édition garde son texte.
  EXPECT_EQ(fenetre.TexteSA(0), "   2.00000");
  EXPECT_EQ(Actives(fenetre, TGenre::SB), (std::vector<int>{0, 1}));
  EXPECT_EQ(partiel.Journal(),
            Suite({Decouverte("stdnead", 3, 8, false), Decouverte("stdnsad", 2, 4, false),
                   Decouverte("stdnsb", 2, 8, false)}));
}

// The steps share one window, so their order counts. « partiel » and « vide » keep the title of
// the recorder loaded just before them, whereas « noms_vides » replaces it with an empty one and
// also shows that the two buttons vary independently, settings off and files on.
TEST_F(Chargement, ReglagesTitreEtBoutonDesFichiersSuiventChaquePilote) {
  const struct {
    std::string chemin;
    bool reglages, boutonFichiers;
    std::string titre;
  } suite[] = {
      {CheminPilote("enregistreur"), true, true, "Enregistreur d'appels Lumo"},
      {CheminPilote("partiel"), false, false,
       "Enregistreur d'appels Lumo"},  // sans stddetail : titre gardé
      {CheminPilote("simulateur"), true, true, "Simulateur Lumo : interface de mesure simulée"},
      {CheminPilote("noms_vides"), false, true, ""},  // stddetail rend un pointeur nul
      {CheminPilote("enregistreur"), true, true, "Enregistreur d'appels Lumo"},
      {CheminPilote("vide"), false, false, "Enregistreur d'appels Lumo"},
  };
  for (const auto& pas : suite) {
    SCOPED_TRACE(pas.chemin);
    Choisit(pas.chemin);
    EXPECT_EQ(fenetre.etat.reglagesActif, pas.reglages);
    EXPECT_EQ(fenetre.etat.boutonFichiersActif, pas.boutonFichiers);
    EXPECT_EQ(fenetre.etat.titre, pas.titre);
  }
}

// With no file chosen so far, cancelling stops the sequence after the dialog: no confirmation, no
// linking and nothing loaded. Comparing the whole window state also proves that the file button,
// turned off before the dialog, ends at its starting value.
TEST_F(Chargement, PremierDialogueAnnuleNeChangeRien) {
  const support::TEtatFenetre depart = fenetre.etat;
  Annule();
  EXPECT_EQ(fenetre.etat, depart);
  EXPECT_TRUE(fenetre.confirmations.empty());
  EXPECT_TRUE(fenetre.erreurs.empty());
  EXPECT_EQ(fenetre.nomsProposes, std::vector<std::string>{""});
  EXPECT_EQ(remises, 1);  // les transformations repartent tout de même de « x »
  EXPECT_EQ(liaisons, 0);
  EXPECT_EQ(etat.nomBase, "");
  EXPECT_EQ(support::NomsPresents(etat.pilote), std::set<std::string>{});
}

// Here cancelling does not stop the sequence. The dialog still holds the path of the first load,
// and the load runs again with it.
TEST_F(Chargement, AnnulationApresUnChargementRechargeLeMemeFichier) {
  Charge("enregistreur");
  const support::TEtatFenetre apresPremier = fenetre.etat;
  // Emptying the journal leaves only the calls of the second click to compare. The change to EB
  // then makes the new discovery visible: with the same channels, a click that did nothing would
  // leave the same page.
  enregistreur.Efface();
  enregistreur.Voies(TGenre::EB, 2);

  Annule();

  EXPECT_EQ(fenetre.nomsProposes, (std::vector<std::string>{"", CheminPilote("enregistreur")}));
  EXPECT_EQ(etat.nomDialogue, CheminPilote("enregistreur"));
  EXPECT_EQ(fenetre.confirmations, (std::vector<std::string>{kConfirmation, kConfirmation}));
  EXPECT_EQ(remises, 2);
  EXPECT_EQ(liaisons, 2);
  // Toute la séquence de nouveau : le pilote est redécouvert et la page suit.
  EXPECT_EQ(enregistreur.Journal(), Suite({{"stddetail()"},
                                           Decouverte("stdnead", 8, 8, false),
                                           Decouverte("stdnsad", 4, 4, true),
                                           Decouverte("stdneb", 2, 8, false),
                                           Decouverte("stdnsb", 8, 8, false)}));
  EXPECT_EQ(Actives(fenetre, TGenre::EB), (std::vector<int>{0, 1}));
  EXPECT_EQ(fenetre.etat.voies[static_cast<int>(TGenre::EA)],
            apresPremier.voies[static_cast<int>(TGenre::EA)]);
}

// Ticks can arrive while a dialog is open, so the state at these two moments matters. In the
// opening dialog the old driver still answers with its channels; by the confirmation the new one
// is in place and discovered, but its files are not linked yet, hence « liaisons 1 » both times.
TEST_F(Chargement, PendantLesDialoguesLAncienPuisLeNouveauPilote) {
  Charge("enregistreur");
  std::vector<std::string> vus;
  fenetre.pendantDialogue = [&] {
    // Ce qu'un tic verrait : le pilote en place, les voies actives, les liaisons faites.
    vus.push_back(driver::CopieTexte(etat.pilote.stddetail()) + " EA2 " +
                  std::to_string(fenetre.VoieActive(TGenre::EA, 2)) + " liaisons " +
                  std::to_string(liaisons));
  };
  Charge("trou");
  EXPECT_EQ(vus, (std::vector<std::string>{"Enregistreur d'appels Lumo EA2 1 liaisons 1",
                                           "Pilote à trous EA2 0 liaisons 1"}));
  EXPECT_EQ(liaisons, 2);
}

// A file that cannot be loaded is not reported as an error. The sequence runs to its end with an
// empty set of entry points, confirmation and linking included, and the former driver is no longer
// in place.
TEST_F(Chargement, FichierQuiNestPasUneBibliotheque) {
  Charge("enregistreur");
  // The expected state is the one left by the first load with just two flags changed. Without name
  // entry points each genre is skipped, which is why the channels of the previous driver stay
  // displayed and active.
  support::TEtatFenetre attendu = fenetre.etat;
  attendu.reglagesActif = false;
  attendu.boutonFichiersActif = false;

  Choisit(CheminSource("pilotes/essais/faux.so"));

  EXPECT_EQ(fenetre.etat, attendu);  // pages, titre gardés ; réglages et fichiers éteints
  EXPECT_EQ(fenetre.confirmations, (std::vector<std::string>{kConfirmation, kConfirmation}));
  EXPECT_TRUE(fenetre.erreurs.empty());
  EXPECT_EQ(etat.nomBase, CheminSource("pilotes/essais/faux"));
  EXPECT_EQ(support::NomsPresents(etat.pilote), std::set<std::string>{});
  EXPECT_EQ(liaisons, 2);
}

TEST_F(Chargement, RelectureDesSortiesAnalogiquesEtChangements) {
  std::vector<int> changes;
  fenetre.changementSA = [&](int k, const std::string&) { changes.push_back(k); };
  enregistreur.Voies(TGenre::SA, 3);
  enregistreur.Valeur(TGenre::SA, 0, 1.5);
  enregistreur.Valeur(TGenre::SA, 1, -0.25);
  enregistreur.Valeur(TGenre::SA, 2, 1e6);

  Charge("enregistreur");
  EXPECT_EQ(fenetre.TexteSA(0), "   1.50000");
  EXPECT_EQ(fenetre.TexteSA(1), "  -0.25000");
  EXPECT_EQ(fenetre.TexteSA(2), "1000000.00000");
  EXPECT_EQ(Actives(fenetre, TGenre::SA), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(fenetre.Voie(TGenre::SA, 3), (support::TVoieMemoire{"labelsa3", "valeurSA3"}));
  EXPECT_EQ(changes, (std::vector<int>{0, 1, 2}));

  // Même relecture : textes identiques, aucun changement ; une seule valeur changée.
  changes.clear();
  // Of the three values reread, only this one gives a different text, "   3.00000" instead of "
  // -0.25000". The change is judged on the text, so edits 0 and 2 stay silent.
  enregistreur.Valeur(TGenre::SA, 1, 3);
  Charge("enregistreur");
  EXPECT_EQ(fenetre.TexteSA(1), "   3.00000");
  EXPECT_EQ(changes, std::vector<int>{1});
}

// No question goes unanswered here, so only driver::kLimiteParcours ends the walk. Without that
// bound, the load would not return.
TEST_F(Chargement, LeParcoursDUnPiloteSansFinEstBorne) {
  Charge("sans_fin");
  const std::vector<std::string> journal = PiloteEssai("sans_fin").Journal();
  for (TGenre genre : kGenres) {
    const std::string nom = std::string("stdn") + (genre == TGenre::EA   ? "ead"
                                                   : genre == TGenre::SA ? "sad"
                                                   : genre == TGenre::EB ? "eb"
                                                                         : "sb");
    SCOPED_TRACE(nom);
    std::set<std::string> indices;
    size_t questions = 0;
    for (const std::string& appel : journal)
      if (appel.rfind(nom + "(", 0) == 0) ++questions, indices.insert(appel);
    // Chaque indice de 0 à la borne moins un, une fois (deux avec une place), et rien au-delà.
    EXPECT_EQ(questions, static_cast<size_t>(driver::kLimiteParcours + common::NbPlaces(genre)));
    EXPECT_EQ(indices.size(), static_cast<size_t>(driver::kLimiteParcours));
    EXPECT_EQ(indices.count(nom + "(" + std::to_string(driver::kLimiteParcours - 1) + ")"), 1u);
    EXPECT_EQ(Actives(fenetre, genre).size(), static_cast<size_t>(common::NbPlaces(genre)));
  }
  EXPECT_EQ(fenetre.confirmations, std::vector<std::string>{kConfirmation});
}

TEST(NomBase, CheminSansSonExtension) {
  const struct {
    const char* chemin;
    const char* nomBase;
  } cas[] = {
      {"C:\\mesures\\pilote.dll", "C:\\mesures\\pilote"},
      {"C:\\essai.2\\pilote", "C:\\essai.2\\pilote"},
      {"C:\\a\\pilote.ext.dll", "C:\\a\\pilote.ext"},
      {"C:pilote.dll", "C:pilote"},
      {"C:pilote", "C:pilote"},
      {"D:\\pilotes\\capteur.dll", "D:\\pilotes\\capteur"},
      {"/home/labo/pilotes/capteur.so", "/home/labo/pilotes/capteur"},
      {"/home/labo/v1.2/capteur", "/home/labo/v1.2/capteur"},
      {"/home/labo/capteur.v2.so", "/home/labo/capteur.v2"},
      {"C:\\a.b/pilote", "C:\\a.b/pilote"},
      {"pilote", "pilote"},
      {"pilote.so", "pilote"},
  };
  for (const auto& c : cas) EXPECT_EQ(driver::NomBase(c.chemin), c.nomBase) << c.chemin;
}

TEST_F(Chargement, NomBaseDuFichierChoisi) {
  Charge("trou");
  EXPECT_EQ(etat.nomBase, std::string(LUMO_DOSSIER_PILOTES) + "/trou");
}

}  // namespace
