// Ligne de commande : options reconnues, pilote, erreurs.
#include "programme/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using programme::LitOptions;
using programme::LitOptionsSalle;
using programme::TOptions;

// Each row is parsed afresh and six fields are compared, so a row checks both what its arguments
// set and what they must leave at its default.
TEST(Options, ReconnuesPiloteEtErreurs) {
  struct Cas {
    std::vector<std::string> arguments;
    bool web;
    // Empty in two cases: --web given without a number, and a number that was refused. Only the
    // erreur field tells them apart.
    std::optional<uint16_t> port;
    bool partage;
    bool dossierPersonnel;
    std::optional<std::string> pilote;
    std::string erreur;
  };
  // The port rows pin the range 1 to 65535 at both ends: 65535 is kept, 0 and 65536 are refused.
  // "80a" must fail as a whole rather than be read as 80. A refusal does not undo what was already
  // read: a bad port still leaves web true, and a second driver leaves "a.so" in place while the
  // error names "b.so".
  const Cas cas[] = {
      {{}, false, {}, false, false, {}, ""},
      {{"simulateur.so"}, false, {}, false, false, "simulateur.so", ""},
      {{"--web"}, true, {}, false, false, {}, ""},
      {{"--web=8080", "--partage", "/opt/p.so"}, true, 8080, true, false, "/opt/p.so", ""},
      {{"--web=65535"}, true, 65535, false, false, {}, ""},
      {{"--dossier-personnel"}, false, {}, false, true, {}, ""},
      {{"--", "--web"}, false, {}, false, false, "--web", ""},  // un pilote nommé « --web »
      {{"--web=0"}, true, {}, false, false, {}, "port incorrect : --web=0"},
      {{"--web=65536"}, true, {}, false, false, {}, "port incorrect : --web=65536"},
      {{"--web=80a"}, true, {}, false, false, {}, "port incorrect : --web=80a"},
      {{"--web="}, true, {}, false, false, {}, "port incorrect : --web="},
      {{"--webb"}, false, {}, false, false, {}, "option inconnue : --webb"},
      {{"a.so", "b.so"}, false, {}, false, false, "a.so", "un seul pilote : b.so"},
  };
  for (const Cas& c : cas) {
    const TOptions o = LitOptions(c.arguments);
    // The trace names the failing row by its first argument. The empty row needs the fallback
    // text, since front() on an empty vector is undefined.
    SCOPED_TRACE(c.arguments.empty() ? std::string("(rien)") : c.arguments.front());
    EXPECT_EQ(o.web, c.web);
    EXPECT_EQ(o.port, c.port);
    EXPECT_EQ(o.partage, c.partage);
    EXPECT_EQ(o.dossierPersonnel, c.dossierPersonnel);
    EXPECT_EQ(o.pilote, c.pilote);
    EXPECT_EQ(o.erreur, c.erreur);
  }
  // Help has no column in the table, so both spellings are checked here.
  EXPECT_TRUE(LitOptions({"--aide"}).aide);
  EXPECT_TRUE(LitOptions({"-h"}).aide);
}

TEST(Options, Enregistrements) {
  struct Cas {
    std::vector<std::string> arguments;
    // Absent and empty differ here: without the option there is no value, while
    // "--enregistrements=" leaves an empty string along with its error.
    std::optional<std::string> fichier;
    bool sans;
    // Holds the option's number shifted left by 20 bits: 1 gives 1048576. The upper bound,
    // 1000000, gives 1048576000000, which overflows 32 bits, hence int64_t on the operand before
    // the shift.
    std::optional<int64_t> max;
    std::string erreur;
  };
  // Both ends of the range 1 to 1000000 are accepted, and their neighbours 0 and 1000001 are
  // refused. A unit suffix such as "2G" is refused too, and a refused size leaves max empty.
  const Cas cas[] = {
      {{}, {}, false, {}, ""},
      {{"--enregistrements=/tmp/é.sqlite", "p.so"}, "/tmp/é.sqlite", false, {}, ""},
      {{"--sans-enregistrement"}, {}, true, {}, ""},
      {{"--enregistrements-max=1"}, {}, false, int64_t{1} << 20, ""},
      {{"--enregistrements-max=1000000"}, {}, false, int64_t{1000000} << 20, ""},
      {{"--enregistrements="}, "", false, {}, "fichier manquant : --enregistrements="},
      {{"--enregistrements-max=0"}, {}, false, {}, "taille incorrecte : --enregistrements-max=0"},
      {{"--enregistrements-max=1000001"}, {}, false, {}, "taille incorrecte : --enregistrements-max=1000001"},
      {{"--enregistrements-max=-5"}, {}, false, {}, "taille incorrecte : --enregistrements-max=-5"},
      {{"--enregistrements-max=2G"}, {}, false, {}, "taille incorrecte : --enregistrements-max=2G"},
  };
  for (const Cas& c : cas) {
    const TOptions o = LitOptions(c.arguments);
    SCOPED_TRACE(c.arguments.empty() ? std::string("(rien)") : c.arguments.front());
    EXPECT_EQ(o.enregistrements, c.fichier);
    EXPECT_EQ(o.sansEnregistrement, c.sans);
    EXPECT_EQ(o.enregistrementsMax, c.max);
    EXPECT_EQ(o.erreur, c.erreur);
  }
}



TEST(Options, PosteMqtt) {
  const struct {
    std::vector<std::string> arguments;
    // Presence of the MQTT settings, independent of erreur. A valid address followed by a bad
    // setting gives true with an error; a refused or missing address gives false.
    bool mqtt;
    std::string erreur;
  } cas[] = {
      {{"--mqtt=mqtt://localhost"}, true, ""},
      {{"--poste=banc-3", "--mqtt=mqtts://c.lycee.fr:8884", "--mqtt-commandes", "--mqtt-prefixe=lycee/salle-12",
        "--mqtt-ca=/etc/ca.pem", "--mqtt-identifiants=/home/prof/.lumo-mqtt"},
       true, ""},
      {{"--mqtt=http://x"}, false, "adresse MQTT incorrecte (mqtt://hote[:port] ou mqtts://hote[:port]) : --mqtt=http://x"},
      {{"--mqtt=mqtt://a", "--poste=a/b"}, true, "le nom de poste ne peut contenir « / » : --poste=a/b"},
      {{"--mqtt=mqtt://a", "--poste=#"}, true, "le nom de poste ne peut contenir « # » : --poste=#"},
      {{"--mqtt=mqtt://a", "--mqtt-prefixe=$SYS"}, true, "le préfixe ne peut commencer par « $ » : --mqtt-prefixe=$SYS"},
      {{"--mqtt=mqtt://a", "--mqtt-ca="}, true, "fichier manquant : --mqtt-ca="},
      {{"--poste=banc-3"}, false, "réglage MQTT sans --mqtt=URL : --poste=banc-3"},
      {{"--mqtt-commandes", "p.so"}, false, "réglage MQTT sans --mqtt=URL : --mqtt-commandes"},
  };
  for (const auto& c : cas) {
    // front() is called without a guard, so a row added to this table needs at least one argument.
    SCOPED_TRACE(c.arguments.front());
    const TOptions o = LitOptions(c.arguments);
    EXPECT_EQ(o.erreur, c.erreur);
    EXPECT_EQ(o.mqtt.has_value(), c.mqtt);
  }
  // Les réglages donnés avant --mqtt comptent autant que ceux d'après.
  const TOptions o = LitOptions({"--poste=banc-3", "--mqtt=mqtts://c.lycee.fr:8884", "--mqtt-commandes",
                                 "--mqtt-prefixe=lycee/salle-12", "--mqtt-ca=/etc/ca.pem",
                                 "--mqtt-identifiants=/home/prof/.lumo-mqtt"});
  // ASSERT stops the test here if the settings are absent; the lines below dereference the
  // optional.
  ASSERT_TRUE(o.mqtt);
  EXPECT_EQ(o.mqtt->adresse.hote, "c.lycee.fr");
  EXPECT_EQ(o.mqtt->adresse.port, 8884);
  EXPECT_TRUE(o.mqtt->adresse.tls);
  EXPECT_EQ(o.mqtt->poste, "banc-3");
  EXPECT_EQ(o.mqtt->prefixe, "lycee/salle-12");
  EXPECT_EQ(o.mqtt->ca, "/etc/ca.pem");
  EXPECT_EQ(o.mqtt->identifiants, "/home/prof/.lumo-mqtt");
  EXPECT_TRUE(o.mqtt->commandes);
  // With the address alone, the prefix falls back to "lumo" and commands stay off.
  EXPECT_EQ(LitOptions({"--mqtt=mqtt://a"}).mqtt->prefixe, "lumo");
  EXPECT_FALSE(LitOptions({"--mqtt=mqtt://a"}).mqtt->commandes);
}

TEST(Options, Salle) {
  // Help is accepted without a broker, whereas --web alone is refused for lacking one. Options
  // meant for a single station are refused even when the broker is given.
  const struct {
    std::vector<std::string> arguments;
    std::string erreur;
  } cas[] = {
      {{"--mqtt=mqtt://courtier", "--mqtt-prefixe=lycee/salle-12", "--web=8090", "--partage",
        "--enregistrements=/srv/salle.sqlite", "--enregistrements-max=512"},
       ""},
      {{"--aide"}, ""},
      {{"--web"}, "le courtier manque : --mqtt=URL"},
      {{"--mqtt=mqtt://a", "simulateur.so"}, "la salle ne charge aucun pilote : simulateur.so"},
      {{"--mqtt=mqtt://a", "--poste=banc-1"}, "option d'un poste, pas de la salle : --poste=banc-1"},
      {{"--mqtt=mqtt://a", "--mqtt-commandes"}, "option d'un poste, pas de la salle : --mqtt-commandes"},
      {{"--mqtt=mqtt://a", "--dossier-personnel"}, "option d'un poste, pas de la salle : --dossier-personnel"},
      {{"--mqtt=mqtt://a", "--web=0"}, "port incorrect : --web=0"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(LitOptionsSalle(c.arguments).erreur, c.erreur);
  }
  // Parses the first row again to check its values, as the loop compares errors only. Keep that
  // row first, or update the expectations below with it.
  const TOptions o = LitOptionsSalle(cas[0].arguments);
  ASSERT_TRUE(o.mqtt);
  EXPECT_EQ(o.mqtt->prefixe, "lycee/salle-12");
  EXPECT_EQ(o.port, 8090);
  EXPECT_TRUE(o.partage);
  EXPECT_EQ(o.enregistrements, "/srv/salle.sqlite");
  // 512 shifted by 20 bits is 536870912, the same conversion as for a station.
  EXPECT_EQ(o.enregistrementsMax, int64_t{512} << 20);
}

}  // namespace
