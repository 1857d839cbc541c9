// Gestionnaires communs des fenêtres : chaque événement décrit a le sien, qui agit sur la voie
// de son contrôle ; appelés sur une fenêtre d'essai dont le panneau note ce qu'il reçoit.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fenetre/Description.h"
#include "fenetre/Gestionnaires.h"

using common::TGenre;
using fenetre::TEvenement;

namespace {

struct TPanneauNotant {
  std::vector<std::string> recu;
  void choixpiloteClick() { recu.push_back("choixpiloteClick"); }
  void boutonfichiersClick() { recu.push_back("boutonfichiersClick"); }
  void Timer1Timer() { recu.push_back("Timer1Timer"); }
  void TabSAShow() { recu.push_back("TabSAShow"); }
  void valeurEADblClick(int i) { recu.push_back("valeurEADblClick " + std::to_string(i)); }
  void boutonsbClick(int i) { recu.push_back("boutonsbClick " + std::to_string(i)); }
  void valeurSAChange(int i, const std::string& texte) {
    recu.push_back("valeurSAChange " + std::to_string(i) + " " + texte);
  }
};

struct TFenetreEssai : fenetre::TGestionnaires<TFenetreEssai> {
  TPanneauNotant panneau;
  TPanneauNotant& Panneau() { return panneau; }
  std::string TexteSA(int i) const { return "texte" + std::to_string(i); }
  void AideShow() { panneau.recu.push_back("AideShow"); }
};

// Ce que le panneau doit recevoir de l'événement de ce contrôle.
std::string Attendu(const fenetre::TControle& c) {
  const std::string i = std::to_string(c.indice);
  if (c.role == fenetre::TRole::Aucun) return std::string(c.nom) + "Click";
  switch (c.genre) {
    case TGenre::EA: return "valeurEADblClick " + i;
    case TGenre::SA: return "valeurSAChange " + i + " texte" + i;
    case TGenre::SB: return "boutonsbClick " + i;
    case TGenre::EB: break;
  }
  return "aucun";
}

TEST(Gestionnaires, ChaqueEvenementDecritAUnSeulGestionnaireQuiAgitSurSaVoie) {
  std::map<int, int> liens;
  for (const auto& lien : fenetre::kGestionnaires<TFenetreEssai>) {
    const fenetre::TControle* c = fenetre::Controle(lien.id);
    ASSERT_NE(c, nullptr) << lien.id;
    SCOPED_TRACE(c->nom);
    ++liens[lien.id];
    TFenetreEssai fenetre;
    (fenetre.*lien.gestionnaire)();
    EXPECT_EQ(fenetre.panneau.recu, std::vector<std::string>{Attendu(*c)});
  }
  // Un lien par contrôle qui a un événement, aucun pour les autres (« reglages », SpinEdit1,
  // les noms, les entrées binaires).
  int evenements = 0;
  for (const fenetre::TControle& c : fenetre::Controles()) {
    const bool relie = c.evenement != TEvenement::Aucun;
    evenements += relie;
    EXPECT_EQ(liens[c.id], relie ? 1 : 0) << c.nom;
  }
  EXPECT_EQ(evenements, 22);
  EXPECT_EQ(fenetre::Controle("reglages")->evenement, TEvenement::Aucun);
  EXPECT_EQ(fenetre::Controle("valeurEA3")->evenement, TEvenement::DoubleClic);
  EXPECT_EQ(fenetre::Controle("valeursA1")->evenement, TEvenement::Change);
  EXPECT_EQ(fenetre::Controle("boutonsb2")->evenement, TEvenement::Clic);
}

TEST(Gestionnaires, SeulesTabSAEtAideOntUnGestionnaireDAffichage) {
  std::vector<std::string> recu;
  for (const auto& lien : fenetre::kGestionnairesPages<TFenetreEssai>) {
    TFenetreEssai fenetre;
    (fenetre.*lien.gestionnaire)();
    recu.push_back(std::string(fenetre::kPages[static_cast<int>(lien.page)].nom) + " → " +
                   fenetre.panneau.recu.at(0));
  }
  EXPECT_EQ(recu, (std::vector<std::string>{"TabSA → TabSAShow", "Aide → AideShow"}));
  // Le tic passe au panneau.
  TFenetreEssai fenetre;
  fenetre.Timer1Timer();
  EXPECT_EQ(fenetre.panneau.recu, std::vector<std::string>{"Timer1Timer"});
}

}  // namespace
