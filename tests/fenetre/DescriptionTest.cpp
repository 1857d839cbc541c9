// Description commune des fenêtres : contrôles, voies et texte d'aide.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "fenetre/Aide.h"
#include "fenetre/Description.h"

using common::TGenre;

namespace {

TEST(Description, NomsEtIdentifiantsUniques) {
  std::set<std::string_view> noms;
  std::set<int> ids;
  for (const fenetre::TControle& c : fenetre::Controles()) {
    EXPECT_TRUE(noms.insert(c.nom).second) << c.nom;
    EXPECT_TRUE(ids.insert(c.id).second) << c.nom;
    EXPECT_EQ(fenetre::Controle(c.nom), &c);
  }
  EXPECT_EQ(noms.size(), 47u);
  EXPECT_EQ(fenetre::Controle("valeurSA1"), nullptr);  // la casse compte : valeursA1
}

// Chaque place de voie a son contrôle de valeur et son contrôle de nom, désactivés au départ,
// sur la page de son genre.
struct TVoies {
  TGenre genre;
  fenetre::TPage page;
  const char* valeurs[8];
  const char* noms[8];
  const char* legendesNoms[8];
};

const TVoies kVoies[] = {
    {TGenre::EA, fenetre::TPage::tabEA,
     {"valeurEA0", "valeurEA1", "valeurEA2", "valeurEA3", "valeurEA4", "valeurEA5", "valeurEA6",
      "valeurEA7"},
     {"labelEA0", "Labelea1", "Labelea2", "Labelea3", "Labelea4", "Labelea5", "Labelea6",
      "Labelea7"},
     {"  ea0", " ea1", " ea2", " ea3", " ea4", " ea5", " ea6", " ea7"}},
    {TGenre::SA, fenetre::TPage::TabSA,
     {"valeurSA0", "valeursA1", "valeurSA2", "valeurSA3"},
     {"labelsa0", "labelsa1", "labelsa2", "Labelsa3"},
     {"labelsa0", "labelsa1", "labelsa2", "labelsa3"}},
    {TGenre::EB, fenetre::TPage::tabEB,
     {"Labeleb0", "labeleb1", "labeleb2", "labeleb3", "labeleb4", "labeleb5", "labeleb6",
      "labeleb7"},
     {"Labeleb0", "labeleb1", "labeleb2", "labeleb3", "labeleb4", "labeleb5", "labeleb6",
      "labeleb7"},
     {"eb0", "eb1", "eb2", "eb3", "eb4", "eb5", "eb6", "eb7"}},
    {TGenre::SB, fenetre::TPage::tabSB,
     {"boutonsb0", "boutonsb1", "boutonsb2", "boutonsb3", "boutonsb4", "boutonsb5", "boutonsb6",
      "boutonsb7"},
     {"boutonsb0", "boutonsb1", "boutonsb2", "boutonsb3", "boutonsb4", "boutonsb5", "boutonsb6",
      "boutonsb7"},
     {"(sb0)", "(sb1)", "(sb2)", "(sb3)", "(sb4)", "(sb5)", "(sb6)", "(sb7)"}},
};

TEST(Description, VoiesSurLeursControles) {
  for (const TVoies& v : kVoies) {
    const int places = common::NbPlaces(v.genre);
    for (int i = 0; i < places; ++i) {
      SCOPED_TRACE(v.valeurs[i]);
      const fenetre::TControle* valeur = fenetre::ControleValeur(v.genre, i);
      const fenetre::TControle* nom = fenetre::ControleNom(v.genre, i);
      ASSERT_NE(valeur, nullptr);
      ASSERT_NE(nom, nullptr);
      EXPECT_EQ(valeur->nom, v.valeurs[i]);
      EXPECT_EQ(nom->nom, v.noms[i]);
      EXPECT_EQ(nom->legende, v.legendesNoms[i]);
      EXPECT_FALSE(valeur->actif);
      EXPECT_FALSE(nom->actif);
      EXPECT_TRUE(valeur->surPage && valeur->page == v.page);
      EXPECT_TRUE(nom->surPage && nom->page == v.page);
    }
    EXPECT_EQ(fenetre::ControleValeur(v.genre, places), nullptr);
    EXPECT_EQ(fenetre::ControleNom(v.genre, -1), nullptr);
  }
}

TEST(Description, ColonneEtPagesAuDepart) {
  struct {
    const char* nom;
    const char* legende;
    bool actif;
  } const kColonne[] = {
      {"choixpilote", "choixpilote", true},
      {"reglages", "reglages", false},
      {"boutonfichiers", "fichiers inactifs", false},
      {"Label1", "intervalle (ms)", true},
      {"SpinEdit1", "100", true},
  };
  for (const auto& attendu : kColonne) {
    const fenetre::TControle* c = fenetre::Controle(attendu.nom);
    ASSERT_NE(c, nullptr) << attendu.nom;
    EXPECT_EQ(c->legende, attendu.legende);
    EXPECT_EQ(c->actif, attendu.actif) << attendu.nom;
    EXPECT_FALSE(c->surPage);
  }
  const char* const onglets[] = {"Entrées analogiques", "Sorties analogiques",
                                 "Entrées binaires", "sorties binaires", "Aide"};
  for (int p = 0; p < fenetre::kNbPages; ++p) EXPECT_EQ(fenetre::kPages[p].onglet, onglets[p]);
  EXPECT_EQ(fenetre::kPages[fenetre::kNbPages - 1].page, fenetre::kPageDepart);
}

TEST(Aide, DixNeufLignesSepareesParUnRetourChariot) {
  const std::string texte = fenetre::TexteAide();
  EXPECT_EQ(fenetre::LignesAide().size(), 19u);
  EXPECT_EQ(std::count(texte.begin(), texte.end(), '\r'), 18);
  EXPECT_EQ(texte.find('\n'), std::string::npos);
  EXPECT_EQ(texte.rfind("Lumo :\r\rVisualisation de l'état d'appareils de mesures ou de commande"
                        "\r\r", 0),
            0u);
  EXPECT_NE(texte.find("\rChoisissez d'abord le pilote\r"), std::string::npos);
  EXPECT_NE(texte.find("\r  les mesures sont enregistrées dans des fichiers du nom de la DLL\r"),
            std::string::npos);
  EXPECT_TRUE(texte.ends_with("double-cliquez sur la valeur"));
}

}  // namespace
