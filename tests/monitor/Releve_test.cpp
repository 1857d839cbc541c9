// Observateurs du panneau : relevé de chaque tic et description des voies après chargement,
// avec l'enregistreur d'appels (aucun appel de plus au pilote, rien de changé à la fenêtre).
#include <optional>

#include "Banc.h"
#include "common/Textes.h"

namespace essais {
namespace {

using common::TGenre;
using releve::TDescriptionVoies;
using releve::TReleve;
using releve::TVoieDecrite;

class Releve : public BancPanneau {
 protected:
  void Observe() {
    panneau.ObserveReleves([this](const TReleve& r) { releves.push_back(r); });
    panneau.ObserveVoies([this](const TDescriptionVoies& d) { descriptions.push_back(d); });
  }
  std::vector<TReleve> releves;
  std::vector<TDescriptionVoies> descriptions;
};

TEST_F(Releve, ObserverNeChangeNiLesAppelsAuPiloteNiLaFenetre) {
  // Deux panneaux identiques, l'un observé : mêmes appels, même fenêtre, au chargement et au tic.
  pilote.Valeur(TGenre::SB, 1, 7);
  Charge();
  Tic();
  Tic();
  const std::vector<std::string> sansObservateur = Appels();
  const support::TEtatFenetre etatSans = fenetre.etat;
  const std::vector<std::string> journalSans = fenetre.journal;

  support::FenetreMemoire autre;
  monitor::TPanneau observe{autre};
  observe.ObserveReleves([this](const TReleve& r) { releves.push_back(r); });
  observe.ObserveVoies([this](const TDescriptionVoies& d) { descriptions.push_back(d); });
  pilote.Efface();
  pilote.Valeur(TGenre::SB, 1, 7);
  autre.RepondOuvrir(support::CheminPilote("enregistreur"));
  observe.choixpiloteClick();
  Marque();
  observe.Timer1Timer();
  observe.Timer1Timer();
  EXPECT_EQ(Appels(), sansObservateur);
  EXPECT_EQ(autre.etat, etatSans);
  EXPECT_EQ(autre.journal, journalSans);
  EXPECT_EQ(releves.size(), 2u);
  EXPECT_EQ(descriptions.size(), 1u);
}

TEST_F(Releve, LeReleveTientCeQueLeTicAAfficheEnvoyeEtLu) {
  struct Cas {
    TGenre genre;
    int n;  // voies découvertes
  };
  const Cas decouvertes[] = {{TGenre::EA, 5}, {TGenre::SA, 3}, {TGenre::EB, 6}, {TGenre::SB, 4}};
  for (const Cas& c : decouvertes) pilote.Voies(c.genre, c.n);
  for (int i = 0; i < 8; ++i) {
    pilote.Valeur(TGenre::EA, i, 0.25 * i - 0.6);
    pilote.Valeur(TGenre::EB, i, i % 3);
    pilote.Valeur(TGenre::SB, i, 4 - i);
  }
  Observe();
  Charge();
  Formule(1, "2*x+1");
  fenetre.Tape(2, "$1F");
  Marque();
  Tic();

  ASSERT_EQ(releves.size(), 1u);
  const TReleve& r = releves[0];
  for (const Cas& c : decouvertes) {
    for (int i = 0; i < common::NbPlaces(c.genre); ++i)
      EXPECT_EQ(r.Scrutee(c.genre, i), i < c.n) << support::NomGenre(c.genre) << i;
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(common::TexteReel(r.ea[i], 3), ValeurEA(i)) << "EA" << i;
  EXPECT_DOUBLE_EQ(r.ea[1], 2 * (0.25 - 0.6) + 1);
  // Sorties analogiques : ce que stdsad a reçu ; binaires : l'état lu et l'état renvoyé.
  EXPECT_EQ(AppelsDe("stdsad"), (std::vector<std::string>{"stdsad(0,0)", "stdsad(1,0)", "stdsad(2,31)"}));
  EXPECT_EQ(r.sa[2], 31);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.eb[i], i % 3) << "EB" << i;
  const std::vector<std::string> envois = AppelsDe("stdsb");
  ASSERT_EQ(envois.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(envois[i], "stdsb(" + std::to_string(i) + "," + std::to_string(r.sb[i]) + ")");
  EXPECT_EQ(r.sb[3], 1);
  // Les voies non scrutées restent à zéro.
  EXPECT_EQ(r.ea[6], 0);
  EXPECT_EQ(r.eb[7], 0);
}

TEST_F(Releve, LesSecondesPartentDuChargementEtCroissent) {
  Observe();
  Tic();  // avant tout chargement : un relevé sans voie
  ASSERT_EQ(releves.size(), 1u);
  EXPECT_EQ(releves[0].scrutees, (std::array<uint8_t, 4>{}));
  Charge();
  Tic();
  Tic();
  ASSERT_EQ(releves.size(), 3u);
  EXPECT_GE(releves[1].secondes, 0);
  EXPECT_GE(releves[2].secondes, releves[1].secondes);
  EXPECT_GE(releves[2].instant, releves[1].instant);
  Charge();
  Tic();
  EXPECT_LE(releves[3].secondes, releves[2].secondes + 1) << "nouvelle marche, nouveau départ";
}

TEST_F(Releve, UnObservateurDetacheNeRecoitPlusRien) {
  Observe();
  Charge();
  Tic();
  panneau.ObserveReleves({});
  Tic();
  EXPECT_EQ(releves.size(), 1u);
}

TEST_F(Releve, LaDescriptionSuitLaDecouverteLesFormulesEtLesChargements) {
  pilote.Voies(TGenre::EA, 2);
  pilote.Voies(TGenre::SA, 1);
  pilote.Voies(TGenre::EB, 1);
  pilote.Voies(TGenre::SB, 2);
  // Un nom ASCII : sous Windows, le pilote rend ses textes dans la page de code ANSI.
  pilote.Nom(TGenre::EA, 1, "Temperature (C)");
  Observe();
  EXPECT_TRUE(descriptions.empty()) << "aucun chargement encore";
  Charge();
  ASSERT_EQ(descriptions.size(), 1u);
  const TDescriptionVoies attendue{1,
                                   "Enregistreur d'appels Lumo",
                                   {{TGenre::EA, 0, "mesure 0", "x"},
                                    {TGenre::EA, 1, "Temperature (C)", "x"},
                                    {TGenre::SA, 0, "consigne 0", ""},
                                    {TGenre::EB, 0, "contact 0", ""},
                                    {TGenre::SB, 0, "relais 0", ""},
                                    {TGenre::SB, 1, "relais 1", ""}},
                                   support::CheminPilote("enregistreur")};
  EXPECT_EQ(descriptions[0], attendue);
  EXPECT_EQ(panneau.DescriptionVoies(), attendue);

  // Une formule changée : même chargement ; la même reprise telle quelle : rien.
  Formule(1, "(x-32)*5/9");
  Formule(1, "(x-32)*5/9");
  ASSERT_EQ(descriptions.size(), 2u);
  EXPECT_EQ(descriptions[1].chargement, 1u);
  EXPECT_EQ(descriptions[1].voies[1].formule, "(x-32)*5/9");

  // Un nouveau chargement remet les formules à x et porte un nouveau numéro.
  Charge();
  ASSERT_EQ(descriptions.size(), 3u);
  EXPECT_EQ(descriptions[2].chargement, 2u);
  EXPECT_EQ(descriptions[2].voies[1].formule, "x");

  // Attaché après coup, un observateur reçoit aussitôt la description en vigueur.
  std::optional<TDescriptionVoies> tardive;
  panneau.ObserveVoies([&](const TDescriptionVoies& d) { tardive = d; });
  ASSERT_TRUE(tardive.has_value());
  EXPECT_EQ(*tardive, descriptions[2]);
}

TEST_F(Releve, UnePageLaisseeTelleQuelleGardeSesNomsEtUnChargementAnnuleNeComptePas) {
  Observe();
  Charge();
  // « partiel » n'a ni stddetail ni stdneb : titre vide, entrées binaires de l'enregistreur gardées.
  ChargeChemin(support::CheminPilote("partiel"));
  ASSERT_EQ(descriptions.size(), 2u);
  const TDescriptionVoies& d = descriptions[1];
  EXPECT_EQ(d.detail, "");
  std::vector<TVoieDecrite> eb;
  for (const TVoieDecrite& v : d.voies)
    if (v.genre == TGenre::EB) eb.push_back(v);
  ASSERT_EQ(eb.size(), 8u);
  EXPECT_EQ(eb[7].nom, "contact 7");
  EXPECT_EQ(d.voies[0], (TVoieDecrite{TGenre::EA, 0, "tension", "x"}));

  // Dialogue annulé sans aucun nom jamais choisi : pas de chargement, pas de description.
  support::FenetreMemoire neuve;
  monitor::TPanneau autre{neuve};
  int appels = 0;
  autre.ObserveVoies([&](const TDescriptionVoies&) { ++appels; });
  neuve.AnnuleOuvrir();
  autre.choixpiloteClick();
  EXPECT_EQ(appels, 0);
  EXPECT_EQ(autre.DescriptionVoies().chargement, 0u);
}

}  // namespace
}  // namespace essais
