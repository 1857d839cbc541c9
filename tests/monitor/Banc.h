// Banc des essais de la surveillance : la fenêtre en mémoire, le panneau, et l'enregistreur
// d'appels chargé pour de vrai par le clic sur « choixpilote ».
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "monitor/Panneau.h"
#include "support/FenetreMemoire.h"
#include "support/Pilotes.h"

namespace essais {

class BancPanneau : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    pilote.Efface();
    fenetre.changementSA = [this](int k, const std::string& texte) {
      panneau.valeurSAChange(k, texte);
    };
  }

  // Choisit le pilote construit « nom » dans le dialogue ; le journal repart de la fin du
  // chargement.
  void Charge(const std::string& nom = "enregistreur") { ChargeChemin(support::CheminPilote(nom)); }
  void ChargeChemin(const std::string& chemin) {
    fenetre.RepondOuvrir(chemin);
    panneau.choixpiloteClick();
    Marque();
  }
  void Marque() { marque_ = pilote.Journal().size(); }
  // Appels reçus par l'enregistreur depuis la dernière marque.
  std::vector<std::string> Appels() const {
    const std::vector<std::string> tout = pilote.Journal();
    return {tout.begin() + static_cast<std::ptrdiff_t>(std::min(marque_, tout.size())), tout.end()};
  }
  // Les appels d'un point d'entrée, « stdsb(3,5) »… : ceux qui commencent par « point( ».
  std::vector<std::string> AppelsDe(std::string_view point) const {
    std::vector<std::string> choisis;
    for (const std::string& appel : Appels())
      if (appel.starts_with(std::string(point) + "(")) choisis.push_back(appel);
    return choisis;
  }
  // Nouvelle formule de l'entrée i par le double clic.
  void Formule(int i, const std::string& formule) {
    fenetre.RepondTexte(formule);
    panneau.valeurEADblClick(i);
  }
  void Tic() { panneau.Timer1Timer(); }
  uint64_t Evaluations() const { return panneau.Transformations().evaluations; }
  const std::string& ValeurEA(int i) const { return fenetre.Voie(common::TGenre::EA, i).valeur; }
  common::TCouleur Couleur(common::TGenre genre, int i) const { return fenetre.Voie(genre, i).couleur; }

  support::PiloteEssai pilote{"enregistreur"};
  support::FenetreMemoire fenetre;
  monitor::TPanneau panneau{fenetre};

 private:
  std::size_t marque_ = 0;
};

}  // namespace essais
