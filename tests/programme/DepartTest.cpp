// Départ : les chemins de la ligne rendus absolus par rapport au dossier de départ, avant le
// passage dans ~/Lumo.
#include "programme/Depart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/DossierTemporaire.h"
#include "support/Plateforme.h"

namespace {

namespace fs = std::filesystem;

#if LUMO_ESSAIS_POSIX
// Le dossier courant et $HOME du processus, rendus à la fin de l'essai.
class Depart : public ::testing::Test {
 protected:
  void SetUp() override {
    courant_ = fs::current_path();
    if (const char* maison = std::getenv("HOME")) maison_ = maison;
    depart = fs::path(racine.Chemin()) / "depart";
    maison = fs::path(racine.Chemin()) / "maison";
    fs::create_directories(depart);
    fs::create_directories(maison);
    fs::current_path(depart);
    setenv("HOME", maison.c_str(), 1);
  }
  void TearDown() override {
    fs::current_path(courant_);
    if (maison_) setenv("HOME", maison_->c_str(), 1);
    else unsetenv("HOME");
  }

  support::DossierTemporaire racine;
  fs::path depart, maison;

 private:
  fs::path courant_;
  std::optional<std::string> maison_;
};

TEST_F(Depart, CheminsDuDossierDeDepartPuisDossierPersonnel) {
  const fs::path pilotes = fs::path(racine.Chemin()) / "installes";
  fs::create_directories(pilotes);
  struct Cas {
    std::vector<std::string> ligne;
    std::optional<std::string> pilote, enregistrements;
    fs::path dossierApres;
  };
  const Cas cas[] = {
      {{"--dossier-personnel", "--enregistrements=essai.sqlite", "p/capteur.so"},
       (depart / "p/capteur.so").string(), (depart / "essai.sqlite").string(), maison / "Lumo"},
      {{"--enregistrements=../autre/./essai.sqlite", "/opt/lumo/capteur.so"}, "/opt/lumo/capteur.so",
       (fs::path(racine.Chemin()) / "autre/essai.sqlite").string(), depart},
      // Refusée ou --aide : rien n'est changé, pas même le dossier.
      {{"--dossier-personnel", "--enregistrements=essai.sqlite", "--inconnue"}, std::nullopt,
       "essai.sqlite", depart},
      {{"--dossier-personnel", "--aide", "p/capteur.so"}, "p/capteur.so", std::nullopt, depart},
  };
  for (const Cas& c : cas) {
    fs::current_path(depart);
    const programme::TOptions options = programme::LitLigne(c.ligne, pilotes);
    EXPECT_EQ(options.pilote, c.pilote) << c.ligne[0];
    EXPECT_EQ(options.enregistrements, c.enregistrements) << c.ligne[0];
    EXPECT_EQ(fs::current_path(), c.dossierApres) << c.ligne[0];
  }
  // Les fichiers du poste MQTT aussi : pris du dossier de départ.
  fs::current_path(depart);
  const programme::TOptions mqtt = programme::LitLigne(
      {"--dossier-personnel", "--mqtt=mqtt://localhost", "--mqtt-ca=ca.pem", "--mqtt-identifiants=../id"}, pilotes);
  ASSERT_TRUE(mqtt.mqtt);
  EXPECT_EQ(mqtt.mqtt->ca, (depart / "ca.pem").string());
  EXPECT_EQ(mqtt.mqtt->identifiants, (fs::path(racine.Chemin()) / "id").string());
  // Sans pilotes installés connus (Windows), --dossier-personnel ne change pas de dossier.
  fs::current_path(depart);
  EXPECT_EQ(programme::LitLigne({"--dossier-personnel"}, std::nullopt).erreur, "");
  EXPECT_EQ(fs::current_path(), depart);
}
#endif

}  // namespace
