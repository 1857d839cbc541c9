// Le serveur sur une vraie prise de 127.0.0.1 : jeton, lecture seule, page embarquée, écoute
// locale ou partagée, port pris, redémarrage, nombre de flux borné.
#include <fstream>
#include <memory>
#include <sstream>

#include "BancWeb.h"
#include "LecteurFlux.h"
#include "Prise.h"
#include "support/CheminsUtf8.h"
#include "support/Plateforme.h"

#if LUMO_ESSAIS_POSIX
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace essais {
namespace {

using Serveur = BancWeb;

std::string LitSource(const std::string& relatif) {
  std::ifstream fichier(support::CheminFs(support::CheminSource(relatif)), std::ios::binary);
  std::ostringstream contenu;
  contenu << fichier.rdbuf();
  return contenu.str();
}

TEST_F(Serveur, ToutChemimSansLeBonJetonEstRefuseAvecLuiIlEstServi) {
  Charge("simulateur");
  Tic();
  const std::string jeton = serveur.Jeton();
  const char* chemins[] = {"/", "/direct.js", "/page.css", "/api/voies", "/api/historique.csv", "/inconnu"};
  const struct {
    const char* cas;
    std::string suffixe;
    bool accepte;
  } jetons[] = {
      {"sans jeton", "", false},
      {"jeton vide", "?jeton=", false},
      {"jeton faux", "?jeton=" + std::string(32, '0'), false},
      {"jeton coupé", "?jeton=" + jeton.substr(0, 31), false},
      {"jeton allongé", "?jeton=" + jeton + "0", false},
      {"jeton en majuscules", "?jeton=" + std::string(32, 'A'), false},
      {"bon jeton", "?jeton=" + jeton, true},
  };
  for (const char* chemin : chemins) {
    for (const auto& j : jetons) {
      SCOPED_TRACE(std::string(chemin) + " " + j.cas);
      const httplib::Result r = Get(chemin + j.suffixe);
      ASSERT_TRUE(r);
      const int attendu = !j.accepte ? 403 : std::string(chemin) == "/inconnu" ? 404 : 200;
      EXPECT_EQ(r->status, attendu);
      if (!j.accepte) {
        EXPECT_EQ(r->body.find("Simulateur"), std::string::npos) << "rien ne fuit";
      }
    }
  }
  // Le flux aussi : refusé sans jeton, avant tout événement.
  TLecteurFlux refuse(port, "/api/flux?jeton=faux");
  ASSERT_TRUE(refuse.AttendsFin());
  EXPECT_EQ(refuse.Statut(), 403);
  EXPECT_TRUE(refuse.Evenements("voies").empty());
}

TEST_F(Serveur, RienNeChangeQueLaLecture) {
  Charge("enregistreur");
  Tic();
  enregistreur.Efface();
  httplib::Client client("127.0.0.1", port);
  const struct {
    const char* methode;
    httplib::Result (*requete)(httplib::Client&, const std::string&);
  } methodes[] = {
      {"POST", [](httplib::Client& c, const std::string& p) { return c.Post(p, "x=1", "text/plain"); }},
      {"PUT", [](httplib::Client& c, const std::string& p) { return c.Put(p, "x=1", "text/plain"); }},
      {"DELETE", [](httplib::Client& c, const std::string& p) { return c.Delete(p); }},
      {"PATCH", [](httplib::Client& c, const std::string& p) { return c.Patch(p, "x=1", "text/plain"); }},
  };
  for (const auto& m : methodes) {
    for (const char* chemin : {"/", "/api/voies", "/api/flux"}) {
      SCOPED_TRACE(std::string(m.methode) + " " + chemin);
      const httplib::Result sans = m.requete(client, chemin);
      ASSERT_TRUE(sans);
      EXPECT_EQ(sans->status, 403);
      const httplib::Result avec = m.requete(client, Avec(chemin));
      ASSERT_TRUE(avec);
      EXPECT_EQ(avec->status, 405);
    }
  }
  EXPECT_TRUE(enregistreur.Journal().empty()) << "aucun appel au pilote hors des tics";
}

TEST_F(Serveur, UneRequeteTropGrosseEstRefuseeSansEtreServie) {
  const std::string chemin = Avec("/api/voies");
  const struct {
    const char* cas;
    std::string requete;
    std::string statut;
  } cas[] = {
      {"ordinaire", RequeteGet(chemin), "200"},
      // Un corps n'est jamais lu : le refus vient avant lui (1 Kio au plus de toute façon).
      {"POST et 2 Kio de corps", "POST " + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2048\r\n\r\n" +
                                     std::string(2048, 'x'), "405"},
      {"adresse au-delà de 8 Kio", RequeteGet(chemin + "&r=" + std::string(9000, 'a')), "414"},
      {"ligne d'en-tête au-delà de 8 Kio",
       "GET " + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + std::string(9000, 'b') + "\r\n\r\n", "431"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    TPrise prise("127.0.0.1", port);
    ASSERT_TRUE(prise.Envoie(c.requete));
    EXPECT_EQ(prise.LigneEtat().substr(0, 12), "HTTP/1.1 " + c.statut);
  }
}

TEST_F(Serveur, LaPageEstCelleDesSourcesAvecLeJetonDansSesAdresses) {
  const httplib::Result page = Get(Avec("/"));
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
  std::string attendue = LitSource("web/page/index.html");
  ASSERT_NE(attendue.find("@JETON@"), std::string::npos);
  for (std::size_t p; (p = attendue.find("@JETON@")) != std::string::npos;) attendue.replace(p, 7, serveur.Jeton());
  EXPECT_EQ(page->body, attendue);

  const struct {
    const char* chemin;
    const char* type;
  } fichiers[] = {{"requetes.js", "text/javascript; charset=utf-8"}, {"trace.js", "text/javascript; charset=utf-8"},
                  {"direct.js", "text/javascript; charset=utf-8"}, {"marches.js", "text/javascript; charset=utf-8"},
                  {"vues.js", "text/javascript; charset=utf-8"}, {"page.css", "text/css; charset=utf-8"}};
  for (const auto& f : fichiers) {
    SCOPED_TRACE(f.chemin);
    const httplib::Result r = Get(Avec(std::string("/") + f.chemin));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->get_header_value("Content-Type"), f.type);
    EXPECT_EQ(r->body, LitSource(std::string("web/page/") + f.chemin));
    // La page les demande tous, avec le jeton.
    EXPECT_NE(attendue.find(std::string("=\"") + f.chemin + "?jeton=" + serveur.Jeton() + "\""), std::string::npos);
  }
  // Le point du nom n'est pas un joker.
  EXPECT_EQ(Get(Avec("/directXjs"))->status, 404);
}

TEST_F(Serveur, LEcouteEstLocaleSaufPartage) {
  // 127.0.0.2 est une autre adresse de la machine : l'écoute sur 127.0.0.1 ne la sert pas.
  TPrise autreAdresse("127.0.0.2", port);
  EXPECT_FALSE(autreAdresse.Connectee());
  TPrise locale("127.0.0.1", port);
  EXPECT_TRUE(locale.Connectee());

  web::TServeur partage(historique);
  ASSERT_TRUE(partage.Demarre(0, true).has_value());
  TPrise prise("127.0.0.2", partage.Port());
  ASSERT_TRUE(prise.Connectee());
  ASSERT_TRUE(prise.Envoie(RequeteGet("/api/voies?jeton=" + partage.Jeton())));
  EXPECT_EQ(prise.LigneEtat(), "HTTP/1.1 200 OK");
  EXPECT_NE(partage.Jeton(), serveur.Jeton());
}

TEST_F(Serveur, UnPortPrisEstRefuseEtUnRedemarrageChangeDeJeton) {
  web::TServeur second(historique);
  EXPECT_FALSE(second.Demarre(port).has_value()) << "port déjà pris par le premier serveur";
  EXPECT_FALSE(second.EnMarche());
  EXPECT_EQ(serveur.Demarre(), "http://127.0.0.1:" + std::to_string(port) + "/?jeton=" + serveur.Jeton())
      << "déjà en marche : même adresse";

  const std::string ancien = serveur.Jeton();
  serveur.Arrete();
  EXPECT_FALSE(serveur.EnMarche());
  EXPECT_FALSE(Get("/api/voies?jeton=" + ancien)) << "plus personne n'écoute";
  // Le port est rendu aussitôt : le même se reprend.
  ASSERT_TRUE(serveur.Demarre(port).has_value());
  EXPECT_NE(serveur.Jeton(), ancien);
  EXPECT_EQ(Get("/api/voies?jeton=" + ancien)->status, 403);
  EXPECT_EQ(Get(Avec("/api/voies"))->status, 200);
}

TEST_F(Serveur, AuDelaDeSeizeFluxLeSuivantRecoit503PuisUnePlaceLibereeSertDeNouveau) {
  Charge("simulateur");
  std::vector<std::unique_ptr<TPrise>> flux;
  for (int k = 0; k < 16; ++k) {
    flux.push_back(std::make_unique<TPrise>("127.0.0.1", port));
    ASSERT_TRUE(flux.back()->Envoie(RequeteGet(Avec("/api/flux"))));
    ASSERT_EQ(flux.back()->LigneEtat(), "HTTP/1.1 200 OK") << "flux " << k;
  }
  EXPECT_EQ(serveur.ClientsFlux(), 16u);
  TLecteurFlux refuse(port, Avec("/api/flux"));
  ASSERT_TRUE(refuse.AttendsFin());
  EXPECT_EQ(refuse.Statut(), 503);
  EXPECT_EQ(serveur.ClientsFlux(), 16u);
  // Les autres routes restent servies.
  EXPECT_EQ(Get(Avec("/api/voies"))->status, 200);

  // Un client part : le serveur le voit sans attendre de tic, libère sa place et ferme sa
  // connexion, ce que le client voit en lisant jusqu'à la fin.
  flux.front()->FermeEcriture();
  ASSERT_TRUE(flux.front()->AttendsFermeture(std::chrono::seconds(60)));
  EXPECT_EQ(serveur.ClientsFlux(), 15u);
  TPrise nouveau("127.0.0.1", port);
  nouveau.Envoie(RequeteGet(Avec("/api/flux")));
  const std::string ligne = nouveau.LigneEtat();
  const int statut = ligne.size() > 12 ? std::stoi(ligne.substr(9, 3)) : 0;
  EXPECT_EQ(statut, 200);
}

// L'arrêt ferme toutes les connexions, flux en attente d'un tic et connexions gardées ouvertes
// comprises : un navigateur voit la fin, au lieu d'attendre un tic qui ne viendra plus.
TEST_F(Serveur, LArretFermeLesFluxEtLesConnexionsGardees) {
  Charge("simulateur");
  Tic();
  std::vector<std::unique_ptr<TPrise>> prises;
  for (const char* chemin : {"/api/flux", "/api/voies"}) {
    prises.push_back(std::make_unique<TPrise>("127.0.0.1", port));
    ASSERT_TRUE(prises.back()->Envoie(RequeteGet(Avec(chemin))));
    ASSERT_EQ(prises.back()->LigneEtat(), "HTTP/1.1 200 OK") << chemin;
  }
  // Le flux compte dès que sa réponse part.
  ASSERT_EQ(serveur.ClientsFlux(), 1u);
  serveur.Arrete();
  for (auto& p : prises) EXPECT_TRUE(p->AttendsFermeture(std::chrono::seconds(10)));
}

#if LUMO_ESSAIS_POSIX
// Un programme lancé pendant que le serveur tourne (le navigateur, ouvert par la fenêtre)
// n'hérite d'aucune de ses prises : arrêté, le serveur rend son port et ferme ses connexions.
TEST_F(Serveur, UnProgrammeLanceNHeriteDAucunePrise) {
  TPrise client("127.0.0.1", port);
  ASSERT_TRUE(client.Envoie(RequeteGet(Avec("/api/voies"))));
  ASSERT_EQ(client.LigneEtat(), "HTTP/1.1 200 OK");  // acceptée, gardée ouverte
  // Le tube se ferme chez le parent quand l'enfant a lancé son programme (exec) : avant, l'enfant
  // tient encore toutes les prises du parent.
  int tube[2];
  ASSERT_EQ(pipe2(tube, O_CLOEXEC), 0);
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(tube[1]);
  char octet;
  while (read(tube[0], &octet, 1) > 0) {
  }
  close(tube[0]);
  serveur.Arrete();
  TPrise apres("127.0.0.1", port);
  const bool ecoute = apres.Connectee();
  const bool fermee = client.AttendsFermeture(std::chrono::seconds(10));
  kill(enfant, SIGKILL);
  waitpid(enfant, nullptr, 0);
  EXPECT_FALSE(ecoute) << "le programme lancé garde le port d'écoute";
  EXPECT_TRUE(fermee) << "le programme lancé garde la connexion ouverte";
}
#endif

}  // namespace
}  // namespace essais
