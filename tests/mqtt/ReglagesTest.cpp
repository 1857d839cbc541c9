// Réglages d'un poste MQTT : adresses du courtier lues ou refusées, fichier d'identifiants lu,
// refusé s'il est lisible par d'autres, mal formé ou absent ; identifiants du milieu.
#include "mqtt/Reglages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/DossierTemporaire.h"

namespace {

TEST(Reglages, AdressesDuCourtier) {
  const struct {
    std::string url;
    bool lue;
    std::string hote;
    uint16_t port;
    bool tls;
  } cas[] = {
      {"mqtt://localhost", true, "localhost", 1883, false},
      {"mqtt://courtier.lycee.fr:1884", true, "courtier.lycee.fr", 1884, false},
      {"mqtts://courtier.lycee.fr", true, "courtier.lycee.fr", 8883, true},
      {"mqtts://10.0.0.5:8884/", true, "10.0.0.5", 8884, true},
      {"mqtt://[::1]:1883", true, "::1", 1883, false},
      {"mqtt://[fe80::1]", true, "fe80::1", 1883, false},
      {"mqtt://", false, "", 0, false},
      {"mqtt://hote:", false, "", 0, false},
      {"mqtt://hote:0", false, "", 0, false},
      {"mqtt://hote:65536", false, "", 0, false},
      {"mqtt://hote:80a", false, "", 0, false},
      {"mqtt://user:mdp@hote", false, "", 0, false},  // identifiants : jamais sur la ligne
      {"mqtt://hote/chemin", false, "", 0, false},
      {"mqtt://hote;rm", false, "", 0, false},
      {"mqtt://[::1", false, "", 0, false},
      {"mqtt://[::1]x", false, "", 0, false},
      {"http://hote", false, "", 0, false},
      {"hote:1883", false, "", 0, false},
      {"MQTT://hote", false, "", 0, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.url);
    const std::optional<mqtt::TAdresse> a = mqtt::LitAdresse(c.url);
    ASSERT_EQ(a.has_value(), c.lue);
    if (!a) continue;
    EXPECT_EQ(a->hote, c.hote);
    EXPECT_EQ(a->port, c.port);
    EXPECT_EQ(a->tls, c.tls);
  }
}

TEST(Reglages, FichierDIdentifiants) {
  support::DossierTemporaire dossier;
  namespace fs = std::filesystem;
  auto ecrit = [&](const std::string& nom, const std::string& texte, fs::perms droits) {
    const std::string chemin = dossier.Chemin(nom);
    std::ofstream(chemin, std::ios::binary) << texte;
    fs::permissions(chemin, droits);
    return chemin;
  };
  const fs::perms proprietaire = fs::perms::owner_read | fs::perms::owner_write;
  const mqtt::TIdentifiantsLus bon = mqtt::LitIdentifiants(ecrit("bon", "banc3:s3cr:et\n", proprietaire));
  ASSERT_TRUE(bon.identifiants) << bon.erreur;
  EXPECT_EQ(bon.identifiants->utilisateur, "banc3");
  EXPECT_EQ(bon.identifiants->motDePasse, "s3cr:et");
  EXPECT_TRUE(mqtt::LitIdentifiants(ecrit("crlf", "a:b\r\n", proprietaire)).identifiants);

  const struct {
    std::string nom, texte;
    fs::perms droits;
    std::string debut;
  } refus[] = {
#if !defined(_WIN32)
      {"lisible", "a:b", proprietaire | fs::perms::others_read, "fichier d'identifiants lisible par d'autres"},
      {"groupe", "a:b", proprietaire | fs::perms::group_read, "fichier d'identifiants lisible par d'autres"},
#endif
      {"sans-deux-points", "ab", proprietaire, "fichier d'identifiants mal formé"},
      {"sans-utilisateur", ":b", proprietaire, "fichier d'identifiants mal formé"},
      {"deux-lignes", "a:b\nc:d", proprietaire, "fichier d'identifiants mal formé"},
      {"grand", "a:" + std::string(5000, 'x'), proprietaire, "fichier d'identifiants trop grand"},
  };
  for (const auto& r : refus) {
    SCOPED_TRACE(r.nom);
    const mqtt::TIdentifiantsLus l = mqtt::LitIdentifiants(ecrit(r.nom, r.texte, r.droits));
    EXPECT_FALSE(l.identifiants);
    EXPECT_TRUE(l.erreur.starts_with(r.debut)) << l.erreur;
    EXPECT_EQ(l.erreur.find(r.texte.substr(r.texte.find(':') == std::string::npos ? 0 : r.texte.find(':'))),
              std::string::npos)
        << "le mot de passe n'est jamais dit";
  }
  EXPECT_FALSE(mqtt::LitIdentifiants(dossier.Chemin("absent")).identifiants);
}

TEST(Reglages, IdentifiantsDuMilieu) {
#if defined(_WIN32)
  _putenv_s("LUMO_MQTT_UTILISATEUR", "");
#else
  unsetenv("LUMO_MQTT_UTILISATEUR");
#endif
  EXPECT_FALSE(mqtt::IdentifiantsDuMilieu());
#if defined(_WIN32)
  _putenv_s("LUMO_MQTT_UTILISATEUR", "prof");
  _putenv_s("LUMO_MQTT_MOT_DE_PASSE", "x y");
#else
  setenv("LUMO_MQTT_UTILISATEUR", "prof", 1);
  setenv("LUMO_MQTT_MOT_DE_PASSE", "x y", 1);
#endif
  const std::optional<mqtt::TIdentifiants> i = mqtt::IdentifiantsDuMilieu();
  ASSERT_TRUE(i);
  EXPECT_EQ(i->utilisateur, "prof");
  EXPECT_EQ(i->motDePasse, "x y");
}

}  // namespace
