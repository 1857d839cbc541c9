// La salle contre un vrai courtier mosquitto qui identifie ses clients (tests/courtier/
// courtier.sh) : des postes (le programme assemblé sur une fenêtre en mémoire, le simulateur,
// chacun son enregistrement) et lumo-salle, assemblé dans l'essai ou lancé entier, qui les
// reçoit, les montre par sa page et les enregistre ; le courtier arrêté puis relancé ; un
// intrus qui publie n'importe quoi sous le préfixe.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <mosquitto.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Courtier.h"
#include "enregistrement/Lecture.h"
#include "programme/Depart.h"
#include "programme/Options.h"
#include "programme/Programme.h"
#include "programme/ProgrammeSalle.h"
#include "releve/Messages.h"
#include "support/DossierTemporaire.h"
#include "support/FenetreMemoire.h"
#include "support/LectureJson.h"
#include "support/Pilotes.h"
#include "support/Processus.h"

#if !defined(LUMO_COURTIER_SH) || !defined(LUMO_MOSQUITTO) || !defined(LUMO_DOSSIER_SALLE) || !defined(LUMO_SALLE)
#error "LUMO_COURTIER_SH, LUMO_MOSQUITTO, LUMO_DOSSIER_SALLE, LUMO_SALLE (tests/CMakeLists.txt)"
#endif

#if defined(__SANITIZE_ADDRESS__)
#define LUMO_SOUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMO_SOUS_ASAN 1
#endif
#endif
#ifndef LUMO_SOUS_ASAN
#define LUMO_SOUS_ASAN 0
#endif

namespace {

using namespace std::chrono_literals;
constexpr auto kEcheance = 120s;  // atteinte seulement en panne

std::string Courtier(const char* nom) { return std::string(LUMO_DOSSIER_SALLE) + "/" + nom; }

void Script(const std::string& commande) { essai::Script(LUMO_COURTIER_SH, commande); }
int Port() { return essai::PortCourtier(LUMO_DOSSIER_SALLE); }

// Un poste : le programme assemblé sur une fenêtre en mémoire, le simulateur chargé.
struct TPoste {
  support::FenetreMemoire fenetre;
  programme::TProgramme lumo{fenetre, {}};
  void Tics(int n) {
    for (int k = 0; k < n; ++k) lumo.Panneau().Timer1Timer();
  }
  enregistrement::TEnregistreur& Enregistreur() { return lumo.Enregistrement()->Enregistreur(); }
};

class SalleCourtier : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mosquitto_lib_init();
    Script(std::string("demarre ") + LUMO_MOSQUITTO + " " + LUMO_DOSSIER_SALLE + " identifies");
  }
  static void TearDownTestSuite() { Script(std::string("arrete ") + LUMO_DOSSIER_SALLE); }

  // Le fichier d'identifiants d'un utilisateur du courtier, lisible par son seul propriétaire.
  std::string Identifiants(const std::string& utilisateur) {
    const std::string chemin = dossier_.Chemin("identifiants-" + utilisateur);
    std::ofstream(chemin) << utilisateur << ":mdp-" << utilisateur << "\n";
    chmod(chemin.c_str(), 0600);
    return chemin;
  }

  std::vector<std::string> Courtier(const std::string& utilisateur) {
    return {"--mqtt=mqtts://127.0.0.1:" + std::to_string(Port()), "--mqtt-ca=" + ::Courtier("ca.crt"),
            "--mqtt-identifiants=" + Identifiants(utilisateur)};
  }

  // Un poste en marche : en ligne, sa marche enregistrée connue (ses tics seront publiés).
  std::unique_ptr<TPoste> Poste(const std::string& nom) {
    std::vector<std::string> ligne = Courtier(nom);
    ligne.push_back("--poste=" + nom);
    ligne.push_back("--enregistrements=" + dossier_.Chemin(nom + ".sqlite"));
    ligne.push_back(support::CheminPilote("simulateur"));
    const programme::TOptions options = programme::LitLigne(ligne, std::nullopt);
    EXPECT_EQ(options.erreur, "");
    auto poste = std::make_unique<TPoste>();
    poste->lumo.Configure(options);
    poste->lumo.Demarre(options);
    poste->Enregistreur().Attends([](const enregistrement::TBilan& b) { return b.marche != 0; });
    return poste;
  }

  programme::TOptions OptionsSalle() {
    std::vector<std::string> ligne = Courtier("enseignant");
    ligne.push_back("--web");
    ligne.push_back("--enregistrements=" + dossier_.Chemin("salle.sqlite"));
    const programme::TOptions options = programme::LitOptionsSalle(ligne);
    EXPECT_EQ(options.erreur, "");
    return options;
  }

  static bool Attends(programme::TProgrammeSalle& salle, const std::function<bool()>& condition) {
    return salle.Salle().Attends(condition, kEcheance);
  }
  static uint64_t Dernier(programme::TProgrammeSalle& salle, const std::string& poste) {
    const std::optional<salle::TVuePoste> vue = salle.Salle().Poste(poste);
    return vue && vue->dernier ? vue->dernier->numero : 0;
  }

  // La page de la salle : le document d'une route, avec le jeton.
  static std::string Document(programme::TProgrammeSalle& salle, const std::string& route) {
    httplib::Client client("127.0.0.1", salle.Serveur().Port());
    const auto reponse = client.Get(route + (route.find('?') == std::string::npos ? "?" : "&") +
                                    "jeton=" + salle.Serveur().Jeton());
    EXPECT_TRUE(reponse) << route;
    if (!reponse) return {};
    EXPECT_EQ(reponse->status, 200) << route << "\n" << reponse->body;
    return reponse->body;
  }

  // Les tics d'une marche d'un fichier, par numéro : instant et première valeur EA.
  using TTics = std::map<int64_t, std::pair<int64_t, double>>;
  static TTics Tics(const std::string& fichier, int64_t marche) {
    enregistrement::TLecture lecture(fichier);
    TTics tics;
    lecture.Parcourt(marche, [&](int64_t n, const releve::TReleve& r) {
      EXPECT_EQ(tics.count(n), 0u) << "tic " << n << " deux fois";
      tics[n] = {std::chrono::duration_cast<std::chrono::microseconds>(r.instant.time_since_epoch()).count(),
                 r.Scrutee(common::TGenre::EA, 0) ? r.ea[0] : -1e300};
      return true;
    });
    return tics;
  }
  // La marche de la salle qui enregistre cette marche du poste ; 0 sans elle.
  int64_t MarcheSalle(const std::string& poste) {
    enregistrement::TLecture lecture(dossier_.Chemin("salle.sqlite"));
    for (const enregistrement::TMarche& m : lecture.Marches())
      if (m.poste == poste) return m.id;
    return 0;
  }

  support::DossierTemporaire dossier_;
};

// Trois postes vus par la salle, en ligne avec leurs valeurs ; un poste fermé passe hors
// ligne ; le courtier arrêté puis relancé, chaque tic de chaque poste est enregistré une fois
// dans le fichier de la salle, le même que dans celui du poste ; le tableau de la salle les met
// côte à côte.
TEST_F(SalleCourtier, TroisPostesVusEtEnregistresChaqueTicUneFoisMalgreLaRelance) {
  programme::TProgrammeSalle salle(OptionsSalle());
  ASSERT_TRUE(salle.Demarre());
  ASSERT_TRUE(salle.Abonne()->AttendsAbonnement(kEcheance));
  std::map<std::string, std::unique_ptr<TPoste>> postes;
  for (const char* nom : {"banc-1", "banc-2", "banc-3"}) postes[nom] = Poste(nom);
  for (auto& [nom, poste] : postes) poste->Tics(5);
  ASSERT_TRUE(Attends(salle, [&] {
    return Dernier(salle, "banc-1") == 5 && Dernier(salle, "banc-2") == 5 && Dernier(salle, "banc-3") == 5;
  }));
  for (const salle::TVuePoste& vue : salle.Salle().Postes()) {
    SCOPED_TRACE(vue.nom);
    EXPECT_EQ(vue.enLigne, true);
    ASSERT_TRUE(vue.description);
    EXPECT_EQ(vue.description->description.voies.front().nom, "Sinus (V)");
    EXPECT_EQ(vue.description->marche, postes.at(vue.nom)->Enregistreur().Marche());
    EXPECT_EQ(vue.compteurs, salle::TCompteurs{});
  }
  const std::string enLigne = Document(salle, "/api/postes");
  for (const char* nom : {"banc-1", "banc-2", "banc-3"}) EXPECT_NE(enLigne.find(nom), std::string::npos) << enLigne;
  EXPECT_NE(enLigne.find("en ligne"), std::string::npos) << enLigne;

  // Fermé, le poste dit « hors ligne », et la page le montre.
  postes.erase("banc-3");
  ASSERT_TRUE(Attends(salle, [&] { return salle.Salle().Poste("banc-3")->enLigne == false; }));
  EXPECT_NE(Document(salle, "/api/postes").find("hors ligne"), std::string::npos);

  // Le courtier arrêté : les postes mesurent et enregistrent ; relancé, ils rattrapent.
  Script(std::string("arrete ") + LUMO_DOSSIER_SALLE);
  for (auto& [nom, poste] : postes) poste->Tics(5);
  Script(std::string("relance ") + LUMO_DOSSIER_SALLE);
  for (auto& [nom, poste] : postes) poste->Tics(5);
  std::map<std::string, TTics> attendus;
  for (auto& [nom, poste] : postes) {
    poste->Enregistreur().Vide();
    attendus[nom] = Tics(dossier_.Chemin(nom + ".sqlite"), poste->Enregistreur().Marche());
    ASSERT_EQ(attendus[nom].size(), 15u) << nom;
  }
  // Chaque tic arrivé et écrit : revu après chaque message traité, le fichier vidé d'abord.
  ASSERT_TRUE(Attends(salle, [&] {
    salle.Enregistrement()->Vide();
    for (const auto& [nom, tics] : attendus) {
      const int64_t marche = MarcheSalle(nom);
      if (marche == 0 || Tics(dossier_.Chemin("salle.sqlite"), marche).size() < tics.size()) return false;
    }
    return true;
  }));
  for (const auto& [nom, tics] : attendus) EXPECT_EQ(Tics(dossier_.Chemin("salle.sqlite"), MarcheSalle(nom)), tics) << nom;
  EXPECT_NE(MarcheSalle("banc-3"), 0);

  // Le tableau de la salle, sur la minute des tics : une colonne par poste et par voie.
  const int64_t debut = attendus["banc-1"].begin()->second.first - 1'000'000;
  const std::string tableau =
      Document(salle, "/api/salle.csv?de=" + std::to_string(debut) + "&a=" + std::to_string(debut + 60'000'000));
  const std::string titres = tableau.substr(0, tableau.find('\n'));
  for (const char* nom : {"banc-1", "banc-2", "banc-3"})
    EXPECT_NE(titres.find(std::string(nom) + " · Sinus (V)"), std::string::npos) << titres;
}

// Un intrus qui peut tout écrire sous le préfixe : mille noms de poste, un message de 10 Mo,
// une description de 100 000 voies, de l'UTF-8 invalide, dix mille relevés d'affilée sur un
// poste. La salle reste sous sa borne de mémoire, compte ce qu'elle refuse, et la tuile d'un
// vrai poste suit ses tics pendant ce temps.
TEST_F(SalleCourtier, UnIntrusNeDebordeNiLaMemoireNiLesAutresPostes) {
  programme::TProgrammeSalle salle(OptionsSalle());
  ASSERT_TRUE(salle.Demarre());
  ASSERT_TRUE(salle.Abonne()->AttendsAbonnement(kEcheance));
  std::unique_ptr<TPoste> banc = Poste("banc-1");
  banc->Tics(1);
  ASSERT_TRUE(Attends(salle, [&] { return Dernier(salle, "banc-1") == 1; }));
  [[maybe_unused]] const std::size_t memoireAvant = support::MemoireResidente();

  mosquitto* intrus = mosquitto_new(("intrus-" + std::to_string(getpid())).c_str(), true, nullptr);
  ASSERT_NE(intrus, nullptr);
  mosquitto_tls_set(intrus, ::Courtier("ca.crt").c_str(), nullptr, nullptr, nullptr, nullptr);
  mosquitto_username_pw_set(intrus, "intrus", "mdp-intrus");
  ASSERT_EQ(mosquitto_connect(intrus, "127.0.0.1", Port(), 30), MOSQ_ERR_SUCCESS);
  ASSERT_EQ(mosquitto_loop_start(intrus), MOSQ_ERR_SUCCESS);
  const auto publie = [&](const std::string& sujet, const std::string& charge) {
    // La file de la bibliothèque est sans borne : rien ne se perd chez l'intrus.
    ASSERT_EQ(mosquitto_publish(intrus, nullptr, sujet.c_str(), static_cast<int>(charge.size()), charge.data(), 1, false),
              MOSQ_ERR_SUCCESS);
  };
  publie("lumo/temoin/etat", "en ligne");  // le témoin de la fin, avant que la salle soit pleine
  publie("lumo/utf8/description", "{\"marche\":1,\"detail\":\"\xC3\x28\",\"pilote\":\"p\",\"voies\":[]}");
  publie("lumo/utf8/releve", "{pas du JSON");
  publie("lumo/gros/releve", std::string(10 << 20, 'x'));
  std::string immense = "{\"marche\":1,\"detail\":\"d\",\"pilote\":\"p\",\"voies\":[";
  for (int k = 0; k < 100'000; ++k)
    immense += (k ? "," : "") + std::string("{\"genre\":\"EA\",\"indice\":0,\"nom\":\"v\",\"formule\":\"x\"}");
  publie("lumo/immense/description", immense + "]}");
  releve::TReleve r;
  r.instant = std::chrono::system_clock::now();
  r.NoteEA(0, 1.0);
  for (uint64_t n = 1; n <= 10'000; ++n) {
    publie("lumo/inonde/releve", releve::JsonReleve(r, 1, n));
    if (n % 1000 == 0) banc->Tics(1);  // le vrai poste continue pendant l'inondation
  }
  for (int k = 0; k < 1000; ++k) publie("lumo/faux-" + std::to_string(k) + "/etat", "en ligne");
  publie("lumo/temoin/etat", "hors ligne");
  ASSERT_TRUE(Attends(salle, [&] {
    const std::optional<salle::TVuePoste> temoin = salle.Salle().Poste("temoin");
    return temoin && temoin->enLigne == false;
  }));
  salle.Salle().Vide();
  banc->Tics(1);
  ASSERT_TRUE(Attends(salle, [&] { return Dernier(salle, "banc-1") == 12; }));
  mosquitto_disconnect(intrus);
  mosquitto_loop_stop(intrus, false);
  mosquitto_destroy(intrus);

  // 256 postes au plus, historiques de mémoire fixe et files bornées : 256 × (384 Ko + 256 Kio).
  [[maybe_unused]] const std::size_t memoireApres = support::MemoireResidente();
#if !LUMO_SOUS_ASAN  // la quarantaine d'ASan garde ce qui est libéré : la mémoire résidente n'y dit rien
  EXPECT_LT(memoireApres, memoireAvant + (200u << 20)) << memoireAvant << " → " << memoireApres;
#endif
  EXPECT_EQ(salle.Salle().Postes().size(), salle::TReglagesSalle{}.postesMax);
  EXPECT_GE(salle.Salle().PostesRefuses(), 1000u - salle::TReglagesSalle{}.postesMax);
  EXPECT_EQ(salle.Salle().Poste("utf8")->compteurs.refuses, 2u);
  EXPECT_FALSE(salle.Salle().Poste("gros")) << "au-delà de la taille des paquets : jamais reçu";
  EXPECT_FALSE(salle.Salle().Poste("immense"));
  // Ce que l'inondation n'a pu faire entrer est compté ; le reste est arrivé jusqu'au dernier.
  const std::optional<salle::TVuePoste> inonde = salle.Salle().Poste("inonde");
  ASSERT_TRUE(inonde);
  ASSERT_TRUE(inonde->dernier) << inonde->compteurs.refuses << " " << inonde->compteurs.perdus << " " << inonde->compteurs.dernierRefus;
  EXPECT_TRUE(inonde->dernier->numero == 10'000 || inonde->compteurs.perdus > 0)
      << inonde->dernier->numero << " " << inonde->compteurs.perdus;
  EXPECT_EQ(salle.Salle().Poste("banc-1")->compteurs, salle::TCompteurs{});
  const std::string page = Document(salle, "/api/postes");
  EXPECT_NE(page.find("JSON invalide"), std::string::npos) << "le dernier refus montré";
}

// lumo-salle lancé entier : l'adresse de sa page sur la sortie standard, un poste reçu, puis
// SIGTERM : il finit proprement (statut 0) et sa marche est écrite.
TEST_F(SalleCourtier, LeProgrammeLanceEntierRecoitEtFinitSurSigterm) {
  std::vector<std::string> ligne = Courtier("enseignant");
  ligne.insert(ligne.begin(), LUMO_SALLE);
  ligne.push_back("--web");
  ligne.push_back("--enregistrements=" + dossier_.Chemin("salle.sqlite"));
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(tube[1], STDOUT_FILENO);
    close(tube[0]);
    std::vector<char*> argv;
    for (std::string& a : ligne) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(tube[1]);
  std::string sortie;
  char tampon[512];
  for (ssize_t n; sortie.find('\n') == std::string::npos && (n = read(tube[0], tampon, sizeof tampon)) > 0;)
    sortie.append(tampon, static_cast<std::size_t>(n));
  const std::string prefixe = "Salle dans le navigateur : ";
  ASSERT_EQ(sortie.rfind(prefixe, 0), 0u) << sortie;
  const std::string adresse = sortie.substr(prefixe.size(), sortie.find('\n') - prefixe.size());
  const std::string base = adresse.substr(0, adresse.find("/?"));
  const std::string jeton = adresse.substr(adresse.find("jeton=") + 6);

  // Le flux de la salle, ouvert avant le poste, jusqu'au troisième relevé de banc-2 (la
  // description gardée par le courtier d'un banc-2 d'un autre essai n'a pas de relevé).
  std::thread flux([&] {
    httplib::Client client(base);
    std::string recu;
    client.Get("/api/salle/flux?jeton=" + jeton, [&](const char* donnees, std::size_t n) {
      recu.append(donnees, n);
      for (std::size_t fin; (fin = recu.find("\n\n")) != std::string::npos; recu.erase(0, fin + 2)) {
        const std::string evenement = recu.substr(0, fin);
        if (evenement.find("\"nom\":\"banc-2\"") != std::string::npos && evenement.find("\"n\":3,") != std::string::npos)
          return false;
      }
      return true;
    });
  });
  std::unique_ptr<TPoste> banc = Poste("banc-2");
  banc->Tics(3);
  flux.join();
  httplib::Client client(base);
  const auto reponse = client.Get("/api/postes?jeton=" + jeton);
  ASSERT_TRUE(reponse);
  const std::string postes = reponse->body;
  EXPECT_TRUE(support::LitJson(postes)) << postes;
  EXPECT_NE(postes.find("banc-2"), std::string::npos) << postes;
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int statut = 0;
  ASSERT_EQ(waitpid(pid, &statut, 0), pid);
  close(tube[0]);
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 0);
  // Les descriptions gardées par le courtier des postes des autres essais y sont aussi.
  enregistrement::TLecture lecture(dossier_.Chemin("salle.sqlite"));
  const std::vector<enregistrement::TMarche> marches = lecture.Marches();
  const auto marche = std::find_if(marches.begin(), marches.end(), [](const auto& m) { return m.poste == "banc-2"; });
  ASSERT_NE(marche, marches.end());
  EXPECT_GE(marche->tics, 3);
  for (const enregistrement::TMarche& m : marches) EXPECT_NE(m.fin, 0) << m.poste << " : finie à la fin du programme";
}

}  // namespace
