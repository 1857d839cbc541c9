// Description commune des fenêtres : contrôles, voies et texte d'aide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "fenetre/Aide.h"
#include "fenetre/Description.h"

using common::TGenre;

namespace {

using fenetre::TControle;
using fenetre::TPage;
using fenetre::TRole;
using fenetre::TSorte;

std::string Minuscules(std::string_view texte) {
  std::string s(texte);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EstValeur(TRole r) { return r == TRole::Valeur || r == TRole::ValeurEtNom; }
bool EstNom(TRole r) { return r == TRole::Nom || r == TRole::ValeurEtNom; }

// Ce que chaque genre attend de ses contrôles ; les noms sont comparés sans la casse.
struct TGenreAttendu {
  TGenre genre;
  const char* court;  // nom court de la voie, sans l'indice
  TPage page;
  int places;
  TSorte sorteValeur, sorteNom;
  bool unSeulControle;  // valeur et nom sur le même contrôle
  const char* prefixeValeur;
  const char* prefixeNom;
};

const TGenreAttendu kGenres[] = {
    {TGenre::EA, "ea", TPage::tabEA, 8, TSorte::Etiquette, TSorte::Etiquette, false, "valeurea",
     "labelea"},
    {TGenre::SA, "sa", TPage::TabSA, 4, TSorte::Edition, TSorte::Etiquette, false, "valeursa",
     "labelsa"},
    {TGenre::EB, "eb", TPage::tabEB, 8, TSorte::Etiquette, TSorte::Etiquette, true, "labeleb",
     "labeleb"},
    {TGenre::SB, "sb", TPage::tabSB, 8, TSorte::Panneau, TSorte::Panneau, true, "boutonsb",
     "boutonsb"},
};

TEST(Description, NomsEtIdentifiantsUniquesEtTrouvesParLeurNomExact) {
  std::set<std::string_view> noms;
  std::set<int> ids;
  for (const TControle& c : fenetre::Controles()) {
    EXPECT_TRUE(noms.insert(c.nom).second) << c.nom;
    EXPECT_TRUE(ids.insert(c.id).second) << c.nom;
    EXPECT_EQ(fenetre::Controle(c.nom), &c);
  }
  EXPECT_EQ(fenetre::Controle("valeurSA1"), nullptr);  // la casse compte : valeursA1
  EXPECT_EQ(fenetre::Controle(""), nullptr);
}

// Chaque place de voie a exactement un contrôle de valeur et un de nom, que ControleValeur et
// ControleNom rendent ; désactivés au départ, sur la page de leur genre, de la sorte attendue.
TEST(Description, ChaquePlaceDeVoieAUnSeulControleDeValeurEtUnSeulDeNom) {
  std::set<const TControle*> voies;
  std::size_t attendus = 0;
  for (const TGenreAttendu& g : kGenres) {
    SCOPED_TRACE(g.court);
    ASSERT_EQ(common::NbPlaces(g.genre), g.places);
    attendus += static_cast<std::size_t>(g.places) * (g.unSeulControle ? 1 : 2);
    const TControle* premiers[2] = {nullptr, nullptr};
    for (int i = 0; i < g.places; ++i) {
      SCOPED_TRACE(i);
      const TControle* trouves[2] = {nullptr, nullptr};  // valeur, nom
      int nbValeurs = 0, nbNoms = 0;
      for (const TControle& c : fenetre::Controles()) {
        if (c.role == TRole::Aucun || c.genre != g.genre || c.indice != i) continue;
        if (EstValeur(c.role)) ++nbValeurs, trouves[0] = &c;
        if (EstNom(c.role)) ++nbNoms, trouves[1] = &c;
      }
      EXPECT_EQ(nbValeurs, 1);
      EXPECT_EQ(nbNoms, 1);
      const TControle* valeur = fenetre::ControleValeur(g.genre, i);
      const TControle* nom = fenetre::ControleNom(g.genre, i);
      ASSERT_NE(valeur, nullptr);
      ASSERT_NE(nom, nullptr);
      EXPECT_EQ(valeur, trouves[0]);
      EXPECT_EQ(nom, trouves[1]);
      EXPECT_EQ(valeur == nom, g.unSeulControle);
      const std::string indice = std::to_string(i);
      for (const TControle* c : {valeur, nom}) {
        SCOPED_TRACE(c->nom);
        voies.insert(c);
        EXPECT_FALSE(c->actif);
        EXPECT_TRUE(c->surPage);
        EXPECT_EQ(c->page, g.page);
        // La légende nomme la voie, quelle qu'en soit la casse.
        EXPECT_NE(Minuscules(c->legende).find(g.court + indice), std::string::npos);
      }
      EXPECT_EQ(valeur->sorte, g.sorteValeur);
      EXPECT_EQ(nom->sorte, g.sorteNom);
      EXPECT_EQ(Minuscules(valeur->nom), g.prefixeValeur + indice);
      EXPECT_EQ(Minuscules(nom->nom), g.prefixeNom + indice);
      // Identifiants des valeurs d'un genre consécutifs, ceux des noms aussi.
      if (i == 0) premiers[0] = valeur, premiers[1] = nom;
      EXPECT_EQ(valeur->id - premiers[0]->id, i);
      EXPECT_EQ(nom->id - premiers[1]->id, i);
    }
    // Hors des places, rien : ni avant la première, ni après la dernière.
    for (int i : {-1, g.places, 100}) {
      EXPECT_EQ(fenetre::ControleValeur(g.genre, i), nullptr) << i;
      EXPECT_EQ(fenetre::ControleNom(g.genre, i), nullptr) << i;
    }
  }
  EXPECT_EQ(voies.size(), attendus);
  // Tout contrôle à rôle est l'un de ceux-là ; les autres sont la colonne, le classeur et Label2.
  std::set<std::string_view> horsVoies;
  for (const TControle& c : fenetre::Controles()) {
    if (c.role == TRole::Aucun)
      horsVoies.insert(c.nom);
    else
      EXPECT_TRUE(voies.contains(&c)) << c.nom;
  }
  EXPECT_EQ(horsVoies, (std::set<std::string_view>{"choixpilote", "reglages", "boutonfichiers",
                                                   "Label1", "SpinEdit1", "pagecontrol1",
                                                   "Label2"}));
  EXPECT_EQ(fenetre::Controles().size(), voies.size() + horsVoies.size());
}

// Casse irrégulière et légendes que la fenêtre garde telles quelles.
TEST(Description, NomsEtLegendesGardesALaLettre) {
  struct {
    const TControle* c;
    const char* nom;
    const char* legende;
  } const kAttendus[] = {
      {fenetre::ControleNom(TGenre::EA, 0), "labelEA0", "  ea0"},
      {fenetre::ControleNom(TGenre::EA, 1), "Labelea1", " ea1"},
      {fenetre::ControleValeur(TGenre::EA, 7), "valeurEA7", "valeurEA7"},
      {fenetre::ControleValeur(TGenre::SA, 0), "valeurSA0", "valeurSA0"},
      {fenetre::ControleValeur(TGenre::SA, 1), "valeursA1", "valeurSA1"},
      {fenetre::ControleNom(TGenre::SA, 2), "labelsa2", "labelsa2"},
      {fenetre::ControleNom(TGenre::SA, 3), "Labelsa3", "labelsa3"},
      {fenetre::ControleValeur(TGenre::EB, 0), "Labeleb0", "eb0"},
      {fenetre::ControleValeur(TGenre::EB, 1), "labeleb1", "eb1"},
      {fenetre::ControleNom(TGenre::SB, 7), "boutonsb7", "(sb7)"},
  };
  for (const auto& a : kAttendus) {
    ASSERT_NE(a.c, nullptr) << a.nom;
    EXPECT_EQ(a.c->nom, a.nom);
    EXPECT_EQ(a.c->legende, a.legende) << a.nom;
  }
}

// Le texte sans l'indice de sa voie (le dernier chiffre de l'indice dans le texte).
std::string SansIndice(std::string_view texte, int i) {
  std::string s(texte);
  const std::size_t p = s.rfind(std::to_string(i));
  if (p != std::string::npos) s.erase(p, std::to_string(i).size());
  return s;
}

// D'une place à l'autre d'un même genre, noms et légendes ne diffèrent que par l'indice, casse
// comprise, hors des irrégularités gardées (vérifiées à la lettre plus haut).
TEST(Description, NomsEtLegendesDUnGenreNeDifferentQueParLIndice) {
  const std::set<std::string_view> kNomsIrreguliers = {"labelEA0", "valeursA1", "Labelsa3",
                                                       "Labeleb0"};
  const std::set<std::string_view> kLegendesIrregulieres = {"labelEA0"};  // deux espaces
  for (const TGenreAttendu& g : kGenres) {
    for (auto* cherche : {&fenetre::ControleValeur, &fenetre::ControleNom}) {
      std::set<std::string> noms, legendes;
      for (int i = 0; i < g.places; ++i) {
        const TControle* c = cherche(g.genre, i);
        ASSERT_NE(c, nullptr);
        if (!kNomsIrreguliers.contains(c->nom)) noms.insert(SansIndice(c->nom, i));
        if (!kLegendesIrregulieres.contains(c->nom)) legendes.insert(SansIndice(c->legende, i));
      }
      EXPECT_EQ(noms.size(), 1u) << g.court << " : " << *noms.begin() << ", " << *noms.rbegin();
      EXPECT_EQ(legendes.size(), 1u) << g.court << " : " << *legendes.begin() << ", "
                                     << *legendes.rbegin();
    }
  }
}

// Chaque sorte à sa place : classeur unique dans la fenêtre, boutons et réglage de l'intervalle
// dans la colonne, éditions sur la seule page des sorties analogiques ; la table suit la colonne
// puis les pages dans l'ordre des onglets.
TEST(Description, SortesEtPagesDesControles) {
  int classeurs = 0, rangPrecedent = 0;
  for (const TControle& c : fenetre::Controles()) {
    SCOPED_TRACE(c.nom);
    switch (c.sorte) {
      case TSorte::Classeur:
        ++classeurs;
        EXPECT_FALSE(c.surPage);
        break;
      case TSorte::Bouton:
      case TSorte::SpinEdit:
        EXPECT_FALSE(c.surPage);
        break;
      case TSorte::Edition:
        EXPECT_TRUE(c.surPage && c.page == TPage::TabSA);
        break;
      case TSorte::Panneau:
        EXPECT_TRUE(!c.surPage || c.page == TPage::tabSB);
        break;
      case TSorte::Etiquette:
        break;
    }
    if (c.surPage) {
      const int p = static_cast<int>(c.page);
      ASSERT_TRUE(p >= 0 && p < fenetre::kNbPages);
      EXPECT_EQ(fenetre::kPages[p].page, c.page);
    }
    const int rang = c.surPage ? 1 + static_cast<int>(c.page) : 0;
    EXPECT_GE(rang, rangPrecedent);
    rangPrecedent = rang;
  }
  EXPECT_EQ(classeurs, 1);
  EXPECT_EQ(fenetre::Controle("pagecontrol1")->sorte, TSorte::Classeur);
  const TControle* aide = fenetre::Controle("Label2");
  ASSERT_NE(aide, nullptr);
  EXPECT_TRUE(aide->surPage && aide->page == TPage::Aide && aide->actif);
  EXPECT_EQ(aide->sorte, TSorte::Etiquette);
}

TEST(Description, ColonneEtPagesAuDepart) {
  struct {
    const char* nom;
    const char* legende;
    bool actif;
    TSorte sorte;
  } const kColonne[] = {
      {"choixpilote", "choixpilote", true, TSorte::Bouton},
      {"reglages", "reglages", false, TSorte::Bouton},
      {"boutonfichiers", "fichiers inactifs", false, TSorte::Panneau},
      {"Label1", "intervalle (ms)", true, TSorte::Etiquette},
      {"SpinEdit1", "100", true, TSorte::SpinEdit},
  };
  for (const auto& attendu : kColonne) {
    const fenetre::TControle* c = fenetre::Controle(attendu.nom);
    ASSERT_NE(c, nullptr) << attendu.nom;
    EXPECT_EQ(c->legende, attendu.legende);
    EXPECT_EQ(c->actif, attendu.actif) << attendu.nom;
    EXPECT_EQ(c->sorte, attendu.sorte) << attendu.nom;
    EXPECT_FALSE(c->surPage);
  }
  const char* const onglets[] = {"Entrées analogiques", "Sorties analogiques",
                                 "Entrées binaires", "sorties binaires", "Aide"};
  const char* const noms[] = {"tabEA", "TabSA", "tabEB", "tabSB", "Aide"};
  for (int p = 0; p < fenetre::kNbPages; ++p) {
    EXPECT_EQ(fenetre::kPages[p].onglet, onglets[p]);
    EXPECT_EQ(fenetre::kPages[p].nom, noms[p]);
  }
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
