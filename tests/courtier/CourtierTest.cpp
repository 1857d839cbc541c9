// La bibliothèque cliente MQTT telle que les arbres la lient (lumo_mosquitto : celle de Debian
// sous Linux ; libmosquitto et OpenSSL construits en statique dans les arbres Windows) contre
// un vrai courtier mosquitto en TLS, démarré par ctest (tests/courtier/courtier.sh) : fil réseau de
// la bibliothèque (mosquitto_loop_start), publication reçue en retour par abonnement,
// connexion refusée quand l'autorité donnée n'a pas signé le certificat du courtier.
#include <mosquitto.h>

#include "Abonne.h"
#include "mqtt/Client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#ifndef LUMO_DOSSIER_COURTIER
#error "LUMO_DOSSIER_COURTIER : dossier du courtier des essais (tests/CMakeLists.txt)"
#endif

namespace {

using namespace std::chrono_literals;

struct TBibliotheque : ::testing::Environment {
  void SetUp() override { ASSERT_EQ(mosquitto_lib_init(), MOSQ_ERR_SUCCESS); }
  void TearDown() override { mosquitto_lib_cleanup(); }
};
const auto* const kBibliotheque = ::testing::AddGlobalTestEnvironment(new TBibliotheque);

std::string Chemin(const char* nom) { return std::string(LUMO_DOSSIER_COURTIER) + "/" + nom; }

// Port du courtier, écrit par courtier.sh quand il est prêt ; 0 s'il n'a pas démarré.
int PortCourtier() {
  std::ifstream fichier(Chemin("port"));
  int port = 0;
  fichier >> port;
  return port;
}

using TMessage = essai::TMessage;
using TClient = essai::TAbonne;

TEST(Mosquitto, BibliothequeDeLaVersionDesEntetes) {
  int majeure = 0, mineure = 0, revision = 0;
  mosquitto_lib_version(&majeure, &mineure, &revision);
  EXPECT_EQ(majeure, LIBMOSQUITTO_MAJOR);
  EXPECT_EQ(mineure, LIBMOSQUITTO_MINOR);
  EXPECT_EQ(revision, LIBMOSQUITTO_REVISION);
}

// Une autorité qui a signé le certificat du courtier : connexion, abonnement, publication reçue
// en retour ; une autre : la poignée de main TLS échoue sur le certificat du courtier, qui ne
// répond jamais à la connexion.
TEST(Mosquitto, ConnexionTlsSelonLAutorite) {
  const int port = PortCourtier();
  ASSERT_GT(port, 0) << "courtier des essais absent : " << Chemin("port")
                     << " (fixture courtier_mqtt, tests/courtier/courtier.sh)";
  struct TCas {
    const char* autorite;
    bool acceptee;
  };
  const TCas cas[] = {{"ca.crt", true}, {"autre-ca.crt", false}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.autorite);
    const std::string identifiant = std::string("lumo-essai-") + c.autorite;
    TClient client(identifiant);
    ASSERT_NE(*client, nullptr);
    ASSERT_EQ(mosquitto_tls_set(*client, Chemin(c.autorite).c_str(), nullptr, nullptr, nullptr,
                                nullptr),
              MOSQ_ERR_SUCCESS);
    const int rc = mosquitto_connect(*client, "127.0.0.1", port, 30);
    if (!c.acceptee && rc != MOSQ_ERR_SUCCESS) {
      // Poignée de main finie dans l'appel : refusée là.
      EXPECT_EQ(rc, MOSQ_ERR_TLS) << mosquitto_strerror(rc);
    } else {
      ASSERT_EQ(rc, MOSQ_ERR_SUCCESS) << mosquitto_strerror(rc);
      // Le fil réseau que Lumo emploiera : winpthreads dans les arbres Windows.
      ASSERT_EQ(mosquitto_loop_start(*client), MOSQ_ERR_SUCCESS);
      client.FilDemarre();
    }
    if (!c.acceptee) {
      // Refus dans l'appel ou dans le fil : celui-ci s'arrête alors sur l'erreur TLS sans
      // appeler on_disconnect ; le journal de la bibliothèque est le seul rapport.
      const auto refus = [](TClient& t) {
        return t.journal.find("certificate verify failed") != std::string::npos;
      };
      EXPECT_TRUE(client.Attends(refus)) << client.Lis([](TClient& t) { return t.journal; });
      EXPECT_EQ(client.Lis([](TClient& t) { return t.connack; }), std::nullopt);
      continue;
    }

    ASSERT_TRUE(client.Attends([](TClient& t) { return t.connack.has_value(); }))
        << client.Lis([](TClient& t) { return t.journal; });
    ASSERT_EQ(client.Lis([](TClient& t) { return *t.connack; }), 0);

    const std::string sujet = "lumo/essai/" + identifiant + "/EA0";
    int abonnement = 0;
    ASSERT_EQ(mosquitto_subscribe(*client, &abonnement, sujet.c_str(), 1), MOSQ_ERR_SUCCESS);
    ASSERT_TRUE(client.Attends([](TClient& t) { return !t.abonnements.empty(); }));
    EXPECT_EQ(client.Lis([](TClient& t) { return t.abonnements.front(); }),
              (std::pair<int, int>{abonnement, 1}));

    const std::string contenu = "Température : 23,5 °C";
    ASSERT_EQ(mosquitto_publish(*client, nullptr, sujet.c_str(), static_cast<int>(contenu.size()),
                                contenu.data(), 1, false),
              MOSQ_ERR_SUCCESS);
    ASSERT_TRUE(client.Attends([](TClient& t) { return !t.messages.empty(); }));
    const TMessage recu = client.Lis([](TClient& t) { return t.messages.front(); });
    EXPECT_EQ(recu.sujet, sujet);
    EXPECT_EQ(recu.contenu, contenu);
    EXPECT_EQ(recu.qos, 1);
    EXPECT_FALSE(recu.retenu);
    EXPECT_TRUE(client.Lis([](TClient& t) { return t.deconnexions.empty(); }));
  }
}

// Le client d'un poste : « en ligne » à la connexion, les messages de la file dans l'ordre, en
// QoS 1, puis « hors ligne » publié par lui-même à la fin.
TEST(Poste, EnLigneLesMessagesDeLaFilePuisHorsLigne) {
  const int port = PortCourtier();
  ASSERT_GT(port, 0) << "courtier des essais absent : " << Chemin("port");
  TClient abonne("lumo-essai-abonne");
  ASSERT_EQ(mosquitto_tls_set(*abonne, Chemin("ca.crt").c_str(), nullptr, nullptr, nullptr, nullptr), MOSQ_ERR_SUCCESS);
  ASSERT_EQ(mosquitto_connect(*abonne, "127.0.0.1", port, 30), MOSQ_ERR_SUCCESS);
  ASSERT_EQ(mosquitto_loop_start(*abonne), MOSQ_ERR_SUCCESS);
  abonne.FilDemarre();
  ASSERT_TRUE(abonne.Attends([](TClient& t) { return t.connack.has_value(); }));
  ASSERT_EQ(mosquitto_subscribe(*abonne, nullptr, "lumo/essai-poste/#", 1), MOSQ_ERR_SUCCESS);
  ASSERT_TRUE(abonne.Attends([](TClient& t) { return !t.abonnements.empty(); }));

  const releve::TSujets sujets("lumo", "essai-poste");
  mqtt::TFile file(64);
  std::vector<std::string> annonces;
  mqtt::TRappels rappels;
  rappels.annonce = [&](const std::string& a) { annonces.push_back(a); };
  {
    mqtt::TClient poste({{"127.0.0.1", static_cast<uint16_t>(port), true}, Chemin("ca.crt"), {}, "lumo-essai-poste"},
                        sujets, file, rappels);
    for (uint64_t n = 1; n <= 5; ++n) file.Ajoute({sujets.releve, "releve " + std::to_string(n), false, 1, n, 0, std::nullopt});
    ASSERT_TRUE(abonne.Attends([](TClient& t) { return t.messages.size() >= 6; }))
        << abonne.Lis([](TClient& t) { return t.journal; });
  }
  ASSERT_TRUE(abonne.Attends([](TClient& t) { return t.messages.size() >= 7; }));
  const std::vector<TMessage> recus = abonne.Lis([](TClient& t) { return t.messages; });
  ASSERT_EQ(recus.size(), 7u);
  EXPECT_EQ(recus[0].sujet, sujets.etat);
  EXPECT_EQ(recus[0].contenu, "en ligne");
  for (std::size_t n = 1; n <= 5; ++n) {
    EXPECT_EQ(recus[n].sujet, sujets.releve);
    EXPECT_EQ(recus[n].contenu, "releve " + std::to_string(n));
    EXPECT_EQ(recus[n].qos, 1);
  }
  EXPECT_EQ(recus[6].sujet, sujets.etat);
  EXPECT_EQ(recus[6].contenu, "hors ligne");
  EXPECT_TRUE(annonces.empty()) << annonces.front();
}

}  // namespace
