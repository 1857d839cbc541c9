// Le tic : les quatre blocs des voies, avec l'enregistreur d'appels.
#include <cmath>
#include <map>

#include "Banc.h"
#include "common/Textes.h"
#include "support/ArretInterdit.h"

namespace essais {
namespace {

using common::TCouleur;
using common::TGenre;

using Scrutation = BancPanneau;

TEST_F(Scrutation, AvantToutChargementUnTicNAppelleRienEtNeChangeRien) {
  const support::TEtatFenetre avant = fenetre.etat;
  Tic();
  Tic();
  EXPECT_TRUE(pilote.Journal().empty());
  EXPECT_TRUE(fenetre.journal.empty());
  EXPECT_EQ(fenetre.etat, avant);
  EXPECT_EQ(Evaluations(), 0u);
}

TEST_F(Scrutation, UnTicAvecToutesLesVoiesFaitExactementLesAppelsDesQuatreBlocsDansLOrdre) {
  pilote.Valeur(TGenre::SB, 2, 5);
  Charge();
  const uint64_t avant = Evaluations();
  Tic();

  // 8 stdead, 4 stdsad, 8 stdeb, 16 stdrsb, 8 stdsb, dans l'ordre des blocs et des indices.
  std::vector<std::string> attendus;
  for (int i = 0; i < 8; ++i) attendus.push_back("stdead(" + std::to_string(i) + ")");
  for (int i = 0; i < 4; ++i) attendus.push_back("stdsad(" + std::to_string(i) + ",0)");
  for (int i = 0; i < 8; ++i) attendus.push_back("stdeb(" + std::to_string(i) + ")");
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i);
    attendus.insert(attendus.end(),
                    {"stdrsb(" + n + ")", "stdrsb(" + n + ")", "stdsb(" + n + "," + (i == 2 ? "5" : "0") + ")"});
  }
  EXPECT_EQ(Appels(), attendus);
  EXPECT_EQ(Evaluations() - avant, 12u);
}

TEST_F(Scrutation, LesVoiesNonDecouvertesNeSontJamaisInterrogees) {
  const std::map<TGenre, int> decouvertes = {{TGenre::EA, 3}, {TGenre::SA, 2}, {TGenre::EB, 5}, {TGenre::SB, 1}};
  for (const auto& [genre, n] : decouvertes) pilote.Voies(genre, n);
  Charge();
  // Le pilote répondrait maintenant pour toutes : seules les voies activées comptent.
  for (const auto& [genre, n] : decouvertes) pilote.Voies(genre, 8);
  Tic();

  const std::map<std::string, TGenre> genreDe = {
      {"stdead", TGenre::EA}, {"stdsad", TGenre::SA}, {"stdeb", TGenre::EB}, {"stdrsb", TGenre::SB}, {"stdsb", TGenre::SB}};
  std::map<std::string, int> compte;
  for (const std::string& appel : Appels()) {
    const std::string point = appel.substr(0, appel.find('('));
    ASSERT_TRUE(genreDe.count(point)) << appel;
    const int indice = std::stoi(appel.substr(appel.find('(') + 1));
    EXPECT_LT(indice, decouvertes.at(genreDe.at(point))) << appel;
    ++compte[point];
  }
  EXPECT_EQ(compte, (std::map<std::string, int>{{"stdead", 3}, {"stdsad", 2}, {"stdeb", 5}, {"stdrsb", 2}, {"stdsb", 1}}));
  EXPECT_EQ(Evaluations(), 5u);
}

TEST_F(Scrutation, ApresUnRechargementAvecMoinsDeVoiesLesDisparuesGardentLeurDernierAffichage) {
  pilote.Valeur(TGenre::EB, 6, 1);
  pilote.Valeur(TGenre::SB, 6, 1);
  Charge();
  Tic();
  ASSERT_EQ(ValeurEA(5), "     5.500");
  ASSERT_EQ(Couleur(TGenre::EB, 6), TCouleur::Lime);
  ASSERT_EQ(Couleur(TGenre::SB, 6), TCouleur::Lime);

  for (TGenre genre : {TGenre::EA, TGenre::EB, TGenre::SB}) pilote.Voies(genre, 2);
  Charge();
  pilote.Valeur(TGenre::EA, 5, 9);
  pilote.Valeur(TGenre::EB, 6, 0);
  pilote.Valeur(TGenre::SB, 6, 0);
  Tic();
  EXPECT_FALSE(fenetre.Voie(TGenre::EA, 5).actif);
  EXPECT_EQ(ValeurEA(5), "     5.500");
  EXPECT_EQ(Couleur(TGenre::EB, 6), TCouleur::Lime);
  EXPECT_EQ(Couleur(TGenre::SB, 6), TCouleur::Lime);
  EXPECT_EQ(AppelsDe("stdead").size(), 2u);
  EXPECT_EQ(AppelsDe("stdsb").size(), 2u);
}

TEST_F(Scrutation, UneEntreeAnalogiqueMontreSaValeurTransformeeSurDixCaracteresATroisDecimales) {
  struct Cas {
    const char* formule;
    double brut;
    const char* montre;
  };
  const Cas cas[] = {
      {"x", 1.5, "     1.500"},   {"2*x", 1.5, "     3.000"},  {"x-2", 1.5, "    -0.500"},
      {"x", -0.25, "    -0.250"}, {"sqrt(x)", 2.25, "     1.500"}, {"x/3", 2, "     0.667"},
  };
  Charge();
  for (std::size_t i = 0; i < std::size(cas); ++i) {
    pilote.Valeur(TGenre::EA, static_cast<int>(i), cas[i].brut);
    Formule(static_cast<int>(i), cas[i].formule);
  }
  Tic();
  for (std::size_t i = 0; i < std::size(cas); ++i)
    EXPECT_EQ(ValeurEA(static_cast<int>(i)), cas[i].montre) << cas[i].formule << " en " << cas[i].brut;
}

// Une sonde débranchée rend NaN : le tic le montre « NAN » à travers sa formule, sans arrêter
// le programme, et les voies suivantes sont lues et montrées.
TEST_F(Scrutation, UneEntreeAnalogiqueNaNMontreNanSansArreterLeProgramme) {
  struct Cas {
    const char* formule;
    double brut;
    const char* montre;
  };
  const Cas cas[] = {
      {"2*x+1", NAN, "       NAN"},  {"sqrt(x)-ln(x)", NAN, "       NAN"},
      {"x^(-40)", NAN, "       NAN"}, {"2*x", 1.5, "     3.000"},
  };
  Charge();
  for (std::size_t i = 0; i < std::size(cas); ++i) {
    pilote.Valeur(TGenre::EA, static_cast<int>(i), cas[i].brut);
    Formule(static_cast<int>(i), cas[i].formule);
  }
  support::TArretInterdit arret;
  runtime::FixeModeFatal(true);  // comme hors compilation
  Tic();
  for (std::size_t i = 0; i < std::size(cas); ++i)
    EXPECT_EQ(ValeurEA(static_cast<int>(i)), cas[i].montre) << cas[i].formule;
}

TEST_F(Scrutation, UneSortieAnalogiqueEnvoieAChaqueTicLEntierLuDansSonEdition) {
  struct Cas {
    const char* texte;
    const char* envoi;
  };
  const Cas cas[] = {{"2.5", "stdsad(0,2)"}, {"", "stdsad(0,0)"},    {"-3", "stdsad(0,-3)"},
                     {"abc", "stdsad(0,0)"}, {"$1F", "stdsad(0,31)"}};
  Charge();
  for (const Cas& c : cas) {
    fenetre.Tape(0, c.texte);
    Marque();
    Tic();
    Tic();  // changé ou non, la valeur repart à chaque tic
    EXPECT_EQ(AppelsDe("stdsad"), (std::vector<std::string>{c.envoi, "stdsad(1,0)", "stdsad(2,0)", "stdsad(3,0)",
                                                             c.envoi, "stdsad(1,0)", "stdsad(2,0)", "stdsad(3,0)"}))
        << "édition « " << c.texte << " »";
  }
}

TEST_F(Scrutation, LesVoiesBinairesNeSontVertesQuePourLEtatUn) {
  // Sorties : l'état relu colore le panneau et repart tel quel, pas ramené à 0 ou 1.
  struct Cas {
    int etat;
    TCouleur couleur;
  };
  const Cas cas[] = {{1, TCouleur::Lime}, {0, TCouleur::FaceBouton}, {2, TCouleur::FaceBouton},
                     {-1, TCouleur::FaceBouton}, {5, TCouleur::FaceBouton}};
  for (std::size_t i = 0; i < std::size(cas); ++i) {
    pilote.Valeur(TGenre::EB, static_cast<int>(i), cas[i].etat);
    pilote.Valeur(TGenre::SB, static_cast<int>(i), cas[i].etat);
  }
  Charge();
  for (int tic = 0; tic < 2; ++tic) {
    Marque();
    Tic();
    const std::vector<std::string> envois = AppelsDe("stdsb");
    ASSERT_EQ(envois.size(), 8u);
    for (std::size_t i = 0; i < std::size(cas); ++i) {
      const int k = static_cast<int>(i);
      EXPECT_EQ(Couleur(TGenre::EB, k), cas[i].couleur) << "état " << cas[i].etat;
      EXPECT_EQ(Couleur(TGenre::SB, k), cas[i].couleur) << "état " << cas[i].etat;
      EXPECT_EQ(envois[i], "stdsb(" + std::to_string(k) + "," + std::to_string(cas[i].etat) + ")");
    }
  }
}

}  // namespace
}  // namespace essais
