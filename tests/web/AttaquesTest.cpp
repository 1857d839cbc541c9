// Le serveur devant des clients hostiles, sur une vraie prise de 127.0.0.1 : lignes et
// en-têtes sans fin, clients lents, connexions par centaines, descripteurs comptés, tableau
// demandé compressé, Range multiplié. La mémoire est bornée avec une large marge ; le temps ne
// se mesure pas : chaque essai attend ce que fait le serveur (réponse, fermeture, échéance qu'il
// tient lui-même). Le coût du tableau se mesure dans bench/bench_web.cpp.
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "BancWeb.h"
#include "Prise.h"
#include "support/Plateforme.h"
#include "support/Processus.h"
#include "web/Page.h"

#if LUMO_ESSAIS_POSIX
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <filesystem>

#include "support/DossierTemporaire.h"
#endif

namespace essais {
namespace {

using Attaques = BancWeb;
using namespace std::chrono_literals;
constexpr std::size_t kMio = 1024 * 1024;

httplib::Result GetSur(int port, const std::string& chemin, const httplib::Headers& entetes = {}) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30, 0);
  return client.Get(chemin, entetes);
}

TEST_F(Attaques, UneLigneOuDesEnTetesSansFinSontCoupesSansQueLaMemoireGrandisse) {
  const struct {
    const char* cas;
    std::string debut, motif;
  } cas[] = {
      {"ligne de requête sans fin", "GET /", "a"},
      {"ligne d'en-tête sans fin", "GET /api/voies HTTP/1.1\r\nX-Long: ", "b"},
      {"en-têtes courts sans fin", "GET /api/voies HTTP/1.1\r\n", "X-Court: 1\r\n"},
  };
  const std::size_t avant = support::MemoireResidente();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    // Quatre attaquants à la fois, chacun prêt à envoyer 256 Mio : le serveur les coupe tous
    // après quelques Kio (ce qui passe encore tient dans les tampons du système).
    std::vector<std::size_t> envoyes(4);
    std::vector<std::thread> attaquants;
    for (std::size_t k = 0; k < envoyes.size(); ++k)
      attaquants.emplace_back([&, k] {
        TPrise prise("127.0.0.1", port);
        if (prise.Envoie(c.debut)) envoyes[k] = prise.EnvoieSansFin(c.motif, 256 * kMio);
      });
    for (std::thread& a : attaquants) a.join();
    for (std::size_t n : envoyes) EXPECT_LT(n, 32 * kMio) << "la connexion n'a pas été coupée";
  }
  const std::size_t apres = support::MemoireResidente();
  EXPECT_LT(apres > avant ? apres - avant : 0, 32 * kMio);
  EXPECT_EQ(Get(Avec("/api/voies"))->status, 200);
}

TEST_F(Attaques, DesClientsLentsNeRetiennentNiUneRequeteNiLArret) {
  web::TLimites limites;
  limites.delaiRequete = std::chrono::hours(1);  // aucun lent n'est coupé par son échéance pendant l'essai
  web::TServeur serveurLent(historique, limites);
  ASSERT_TRUE(serveurLent.Demarre());
  // Plus de clients lents que n'en aurait servi une réserve de fils : chacun commence sa requête,
  // en envoie une ligne d'en-tête de plus avant la vraie requête et une après, sans la finir.
  std::vector<std::unique_ptr<TPrise>> lents;
  for (int k = 0; k < 30; ++k) {
    lents.push_back(std::make_unique<TPrise>("127.0.0.1", serveurLent.Port()));
    ASSERT_TRUE(lents.back()->Envoie("GET /api/voies?jeton=" + serveurLent.Jeton() + " HTTP/1.1\r\nX-Lent: 1\r\n"));
  }
  // Connectée après eux : le serveur, qui accepte dans l'ordre d'arrivée, les tient déjà tous.
  const httplib::Result r = GetSur(serveurLent.Port(), "/api/voies?jeton=" + serveurLent.Jeton());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  for (auto& p : lents) {
    EXPECT_TRUE(p->Envoie("X-Lent: 2\r\n"));
    EXPECT_FALSE(p->FermeeEnFace()) << "un lent a été coupé : l'essai ne prouve rien";
  }

  // Aucun lent n'a fini sa requête ni fermé : l'arrêt qui revient ne les a pas attendus. S'il les
  // attendait, leur fermeture le libère et l'essai échoue au lieu de rester pendu.
  std::promise<void> arret;
  std::future<void> revenu = arret.get_future();
  std::thread fil([&] {
    serveurLent.Arrete();
    arret.set_value();
  });
  const bool sansAttendre = revenu.wait_for(60s) == std::future_status::ready;
  if (!sansAttendre)
    for (auto& p : lents) p->Ferme();
  fil.join();
  EXPECT_TRUE(sansAttendre) << "l'arrêt attend les clients";
  for (auto& p : lents) EXPECT_TRUE(p->AttendsFermeture(10s));
}

TEST_F(Attaques, UneRequeteDoitArriverEntiereAvantSonEcheancePasSeulementChaqueMorceau) {
  web::TLimites limites;
  limites.delaiRequete = 1s;
  web::TServeur serveurCourt(historique, limites);
  ASSERT_TRUE(serveurCourt.Demarre());
  TPrise prise("127.0.0.1", serveurCourt.Port());
  // Un octet, puis le suivant quand 100 ms ont passé sans que le serveur ferme : chaque morceau
  // arrive bien avant tout délai par lecture, et la requête entière (sous la borne des en-têtes)
  // s'étirerait sur cent fois l'échéance. Le serveur doit la couper en chemin.
  const std::string requete = "GET /api/voies HTTP/1.1\r\nX-Lent: " + std::string(1000, 'x');
  std::size_t envoyes = 0;
  for (; envoyes < requete.size(); ++envoyes)
    if (!prise.Envoie(requete.substr(envoyes, 1)) || prise.AttendsFermeture(100ms)) break;
  EXPECT_LT(envoyes, requete.size()) << "la requête a pu arriver morceau par morceau sans fin";
}

TEST_F(Attaques, DesCentainesDeConnexionsMuettesCedentLaPlaceAUneVraieRequete) {
  EXPECT_LE(serveur.ConnexionsMax(), 128u);
  std::vector<std::unique_ptr<TPrise>> muettes;
  for (int k = 0; k < 200; ++k) {
    muettes.push_back(std::make_unique<TPrise>("127.0.0.1", port));
    ASSERT_TRUE(muettes.back()->Connectee());
  }
  EXPECT_EQ(Get(Avec("/api/voies"))->status, 200);
  // Au plus 32 connexions par adresse : chaque muette arrivée de trop a pris la place de la plus
  // ancienne, qui a été fermée ; la plus récente garde la sienne.
  for (std::size_t k = 0; k < 168; ++k) ASSERT_TRUE(muettes[k]->AttendsFermeture(10s)) << "muette " << k;
  EXPECT_FALSE(muettes.back()->FermeeEnFace()) << "la plus récente garde sa place";
}

TEST_F(Attaques, LeTableauNEstJamaisCompresse) {
  Charge("simulateur");
  Tic();
  // Une heure de relevés : la compresser coûtait des secondes de processeur à chaque demande.
  const releve::TReleve releve = historique.Dernier().entrees.at(0).releve;
  while (historique.Taille() < historique.Capacite()) historique.Ajoute(releve);
  const httplib::Result r = Get(Avec("/api/historique.csv"), {{"Accept-Encoding", "gzip, deflate, br, zstd"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(std::count(r->body.begin(), r->body.end(), '\n'), static_cast<long>(historique.Capacite() + 1));
}

TEST_F(Attaques, RangeNeMultipliePasLesReponses) {
  std::string plages = "bytes=0-";
  while (plages.size() < 7000) plages += ",0-";
  const web::TFichierPage* script = web::FichierPage("direct.js");
  ASSERT_NE(script, nullptr);
  const httplib::Result avec = Get(Avec("/direct.js"), {{"Range", plages}});
  ASSERT_TRUE(avec);
  EXPECT_EQ(avec->status, 200);
  EXPECT_EQ(avec->body.size(), script->contenu.size());
  const httplib::Result sans = Get("/direct.js", {{"Range", plages}});
  ASSERT_TRUE(sans);
  EXPECT_EQ(sans->status, 403);
  EXPECT_LT(sans->body.size(), 1024u);
}

#if LUMO_ESSAIS_POSIX
// Le programme n'a que 256 descripteurs ; un autre programme ouvre 1 000 connexions. Le serveur
// n'en tient que 32 (1/8), les fichiers d'échange s'écrivent à chaque tic et une vraie requête
// est servie.
TEST_F(Attaques, MilleConnexionsNePrennentQueLaPartDesDescripteursDuServeur) {
  namespace fs = std::filesystem;
  support::DossierTemporaire dossier;
  fs::create_symlink(support::CheminPilote("simulateur"), dossier.Chemin("simulateur.so"));
  fenetre.RepondOuvrir(dossier.Chemin("simulateur.so"));
  panneau.choixpiloteClick();
  panneau.boutonfichiersClick();
  Tic();
  ASSERT_TRUE(dossier.Existe("simulateur.EA0"));

  rlimit avant{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &avant), 0);
  rlimit basse = avant;
  basse.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &basse), 0);
  web::TServeur borne(historique);
  ASSERT_TRUE(borne.Demarre());
  EXPECT_EQ(borne.ConnexionsMax(), 32u);

  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    // L'attaquant : ses propres descripteurs, 1 000 connexions gardées ouvertes.
    rlimit haute = avant;
    haute.rlim_cur = std::min<rlim_t>(avant.rlim_max, 4096);
    setrlimit(RLIMIT_NOFILE, &haute);
    sockaddr_in cible{};
    cible.sin_family = AF_INET;
    cible.sin_port = htons(static_cast<uint16_t>(borne.Port()));
    inet_pton(AF_INET, "127.0.0.1", &cible.sin_addr);
    for (int k = 0; k < 1000; ++k) {
      const int p = socket(AF_INET, SOCK_STREAM, 0);
      if (p < 0 || connect(p, reinterpret_cast<const sockaddr*>(&cible), sizeof cible) != 0) _exit(1);
    }
    if (write(tube[1], "!", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(tube[1]);
  char pret = 0;
  const bool attaque = read(tube[0], &pret, 1) == 1;
  close(tube[0]);

  for (int k = 0; k < 10 && attaque; ++k) {
    fs::remove(dossier.Chemin("simulateur.EA0"));
    Tic();
    EXPECT_TRUE(dossier.Existe("simulateur.EA0")) << "tic " << k;
  }
  EXPECT_TRUE(fenetre.erreurs.empty());
  const httplib::Result r = GetSur(borne.Port(), "/api/voies?jeton=" + borne.Jeton());
  std::size_t ouverts = 0;
  for ([[maybe_unused]] const auto& d : fs::directory_iterator("/proc/self/fd")) ++ouverts;

  kill(enfant, SIGKILL);
  waitpid(enfant, nullptr, 0);
  setrlimit(RLIMIT_NOFILE, &avant);
  ASSERT_TRUE(attaque) << "l'attaquant n'a pas ouvert ses connexions";
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_LT(ouverts, 200u) << "le serveur garde trop de descripteurs";
}
#endif

}  // namespace
}  // namespace essais
