// Banc des essais du serveur web : la fenêtre en mémoire, le panneau et son historique, un vrai
// pilote chargé par « choixpilote », et le serveur sur un port libre de 127.0.0.1.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "historique/Historique.h"
#include "monitor/Panneau.h"
#include "support/FenetreMemoire.h"
#include "support/Pilotes.h"
#include "web/Serveur.h"

namespace essais {

class BancWeb : public ::testing::Test {
 protected:
  void SetUp() override {
    enregistreur.Efface();
    // L'édition rapporte son texte au panneau, comme dans la vraie fenêtre.
    fenetre.changementSA = [this](int k, const std::string& texte) { panneau.valeurSAChange(k, texte); };
    panneau.ObserveVoies([this](const releve::TDescriptionVoies& d) { historique.Decris(d); });
    panneau.ObserveReleves([this](const releve::TReleve& r) { historique.Ajoute(r); });
    const std::optional<std::string> adresse = serveur.Demarre();
    ASSERT_TRUE(adresse.has_value());
    port = serveur.Port();
    ASSERT_EQ(*adresse, "http://127.0.0.1:" + std::to_string(port) + "/?jeton=" + serveur.Jeton());
  }

  void Charge(const std::string& nom) {
    fenetre.RepondOuvrir(support::CheminPilote(nom));
    panneau.choixpiloteClick();
  }
  // Un tic ; le texte que chaque entrée analogique active montre ensuite, sans le cadrage.
  std::vector<std::string> Tic() {
    panneau.Timer1Timer();
    std::vector<std::string> affiches(8);
    for (int i = 0; i < 8; ++i) {
      const support::TVoieMemoire& voie = fenetre.Voie(common::TGenre::EA, i);
      if (voie.actif) affiches[static_cast<std::size_t>(i)] = voie.valeur.substr(voie.valeur.find_first_not_of(' '));
    }
    return affiches;
  }
  // Chemin avec le jeton du serveur.
  std::string Avec(const std::string& route) const {
    return route + (route.find('?') == std::string::npos ? "?" : "&") + "jeton=" + serveur.Jeton();
  }
  httplib::Result Get(const std::string& chemin, const httplib::Headers& entetes = {}) const {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30, 0);
    return client.Get(chemin, entetes);
  }

  support::PiloteEssai enregistreur{"enregistreur"};
  support::FenetreMemoire fenetre;
  monitor::TPanneau panneau{fenetre};
  historique::THistorique historique;
  web::TServeur serveur{historique};
  int port = 0;
};

}  // namespace essais
