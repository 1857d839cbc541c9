// Le poste MQTT du programme contre un vrai courtier mosquitto qui identifie ses clients (mots
// de passe, règles d'accès, TLS ; tests/courtier/courtier.sh), démarré par l'essai, qui peut
// l'arrêter et le relancer. Un abonné « enseignant » lit ce que publient les postes : le
// simulateur chargé sur une fenêtre en mémoire, ses tics donnés par l'essai.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Abonne.h"
#include "Courtier.h"
#include "enregistrement/Lecture.h"
#include "monitor/Panneau.h"
#include "mqtt/Poste.h"
#include "programme/Depart.h"
#include "programme/Enregistrement.h"
#include "programme/Programme.h"
#include "programme/Publication.h"
#include "releve/Messages.h"
#include "support/DossierTemporaire.h"
#include "support/FenetreMemoire.h"
#include "support/LectureJson.h"
#include "support/Pilotes.h"

#if !defined(LUMO_COURTIER_SH) || !defined(LUMO_MOSQUITTO) || !defined(LUMO_DOSSIER_POSTES)
#error "LUMO_COURTIER_SH, LUMO_MOSQUITTO, LUMO_DOSSIER_POSTES (tests/CMakeLists.txt)"
#endif

namespace {

using namespace std::chrono_literals;
using essai::TAbonne;
using essai::TMessage;

std::string Courtier(const char* nom) { return std::string(LUMO_DOSSIER_POSTES) + "/" + nom; }

void Script(const std::string& commande) { essai::Script(LUMO_COURTIER_SH, commande); }
int Port() { return essai::PortCourtier(LUMO_DOSSIER_POSTES); }

std::string Lis(const std::string& chemin) {
  std::ifstream f(chemin);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class Poste : public ::testing::Test {
 protected:
  // Le courtier démarré une fois pour la suite, pas dans le processus d'un essai de mort.
  static bool Enfant() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }
  static void SetUpTestSuite() {
    mosquitto_lib_init();
    if (!Enfant()) Script(std::string("demarre ") + LUMO_MOSQUITTO + " " + LUMO_DOSSIER_POSTES + " identifies");
  }
  static void TearDownTestSuite() {
    if (!Enfant()) Script(std::string("arrete ") + LUMO_DOSSIER_POSTES);
  }

  // L'enseignant, abonné à tout ce que publie le poste (QoS 1) ; session gardée s'il le faut.
  static std::unique_ptr<TAbonne> Enseignant(const std::string& poste, bool sessionGardee = false,
                                              const std::string& identifiant = "enseignant") {
    // Le processus dans l'identifiant : l'essai de mort refait le début de l'essai dans un
    // autre, dont l'abonné ne doit pas chasser celui-ci du courtier.
    auto a = std::make_unique<TAbonne>(identifiant + "-" + poste + "-" + std::to_string(getpid()), !sessionGardee);
    mosquitto_tls_set(**a, Courtier("ca.crt").c_str(), nullptr, nullptr, nullptr, nullptr);
    mosquitto_username_pw_set(**a, "enseignant", "mdp-enseignant");
    mosquitto_reconnect_delay_set(**a, 1, 1, false);
    EXPECT_EQ(mosquitto_connect(**a, "127.0.0.1", Port(), 30), MOSQ_ERR_SUCCESS);
    EXPECT_EQ(mosquitto_loop_start(**a), MOSQ_ERR_SUCCESS);
    a->FilDemarre();
    EXPECT_TRUE(a->Attends([](TAbonne& t) { return t.connack == 0; }));
    EXPECT_EQ(mosquitto_subscribe(**a, nullptr, ("lumo/" + poste + "/#").c_str(), 1), MOSQ_ERR_SUCCESS);
    EXPECT_TRUE(a->Attends([](TAbonne& t) { return !t.abonnements.empty(); }));
    return a;
  }

  // Le fichier d'identifiants d'un poste, lisible par son seul propriétaire.
  std::string Identifiants(const std::string& contenu) {
    const std::string chemin = dossier_.Chemin("identifiants");
    std::ofstream(chemin) << contenu << "\n";
    chmod(chemin.c_str(), 0600);
    return chemin;
  }

  // La ligne d'un poste : le simulateur, son enregistrement, le courtier en TLS.
  std::vector<std::string> Ligne(const std::string& poste, const std::string& motDePasse,
                                 std::vector<std::string> autres = {}) {
    std::vector<std::string> ligne = {"--enregistrements=" + dossier_.Chemin("marches.sqlite"),
                                      "--mqtt=mqtts://127.0.0.1:" + std::to_string(Port()),
                                      "--poste=" + poste,
                                      "--mqtt-identifiants=" + Identifiants(poste + ":" + motDePasse)};
    if (std::find_if(autres.begin(), autres.end(), [](const std::string& a) { return a.starts_with("--mqtt-ca="); }) ==
        autres.end())
      ligne.push_back("--mqtt-ca=" + Courtier("ca.crt"));
    ligne.insert(ligne.end(), autres.begin(), autres.end());
    ligne.push_back(support::CheminPilote("simulateur"));
    return ligne;
  }

  // Le poste publie les relevés d'une marche dès que l'enregistrement lui en donne le numéro ;
  // les tics des essais, donnés sans attente, devanceraient le premier passage de son fil.
  static void AttendsMarche(enregistrement::TEnregistreur& e) {
    e.Attends([](const enregistrement::TBilan& b) { return b.marche != 0; });
  }

  static std::vector<TMessage> Sur(TAbonne& a, const std::string& sujet) {
    return a.Lis([&](TAbonne& t) {
      std::vector<TMessage> m;
      for (const TMessage& x : t.messages)
        if (x.sujet == sujet) m.push_back(x);
      return m;
    });
  }
  static bool AttendsSur(TAbonne& a, const std::string& sujet, const std::string& contenu) {
    return a.Attends([&](TAbonne& t) {
      return std::any_of(t.messages.begin(), t.messages.end(),
                         [&](const TMessage& m) { return m.sujet == sujet && m.contenu == contenu; });
    });
  }
  static bool AttendsReleves(TAbonne& a, const std::string& poste, std::size_t n) {
    return a.Attends([&](TAbonne& t) {
      return std::count_if(t.messages.begin(), t.messages.end(),
                           [&](const TMessage& m) { return m.sujet == "lumo/" + poste + "/releve"; }) >= static_cast<long>(n);
    });
  }

  // Chaque tic enregistré de la marche, tel que le poste doit le publier.
  std::map<uint64_t, std::string> RelevesEnregistres(int64_t marche) {
    enregistrement::TLecture lecture(dossier_.Chemin("marches.sqlite"));
    std::map<uint64_t, std::string> releves;
    lecture.Parcourt(marche, [&](int64_t n, const releve::TReleve& r) {
      releves[static_cast<uint64_t>(n)] = releve::JsonReleve(r, marche, static_cast<uint64_t>(n));
      return true;
    });
    return releves;
  }

  support::DossierTemporaire dossier_;
};

// Le poste publie « en ligne » (gardé), la description de la marche enregistrée, un relevé par
// tic, exactement celui de l'enregistrement ; fermé, il publie « hors ligne ».
TEST_F(Poste, PublieEtatDescriptionEtChaqueTicPuisHorsLigne) {
  auto enseignant = Enseignant("banc-1");
  const programme::TOptions options = programme::LitLigne(Ligne("banc-1", "mdp-banc-1"), std::nullopt);
  ASSERT_EQ(options.erreur, "");
  support::FenetreMemoire fenetre;
  std::vector<std::string> pannes;
  int64_t marche = 0;
  std::string detail;
  {
    programme::TProgramme lumo(fenetre, [&](const std::string& m) { pannes.push_back(m); });
    lumo.Configure(options);
    lumo.Demarre(options);
    ASSERT_NE(lumo.Poste(), nullptr);
    ASSERT_TRUE(AttendsSur(*enseignant, "lumo/banc-1/etat", "en ligne")) << enseignant->Lis([](TAbonne& t) { return t.journal; });
    AttendsMarche(lumo.Enregistrement()->Enregistreur());
    for (int n = 0; n < 5; ++n) lumo.Panneau().Timer1Timer();
    ASSERT_TRUE(AttendsReleves(*enseignant, "banc-1", 5));
    lumo.Enregistrement()->Enregistreur().Vide();
    marche = lumo.Enregistrement()->Enregistreur().Marche();
    EXPECT_EQ(lumo.Poste()->Marche(), marche);
    detail = lumo.Panneau().DescriptionVoies().detail;
  }
  ASSERT_TRUE(AttendsSur(*enseignant, "lumo/banc-1/etat", "hors ligne"));
  EXPECT_TRUE(pannes.empty()) << pannes.front();

  const std::vector<TMessage> etats = Sur(*enseignant, "lumo/banc-1/etat");
  ASSERT_GE(etats.size(), 2u);
  EXPECT_EQ(etats.back().contenu, "hors ligne");
  EXPECT_EQ(etats[etats.size() - 2].contenu, "en ligne");

  const std::vector<TMessage> descriptions = Sur(*enseignant, "lumo/banc-1/description");
  ASSERT_FALSE(descriptions.empty());
  const std::optional<support::TJson> d = support::LitJson(descriptions.back().contenu);
  ASSERT_TRUE(d) << descriptions.back().contenu;
  EXPECT_EQ((*d)["marche"].Nombre(), static_cast<double>(marche));
  // Le début de la marche (µs), qui la distingue d'une autre de même identifiant.
  EXPECT_GT((*d)["debut"].Nombre(), 1.7e15);
  EXPECT_NE(detail, "");
  EXPECT_EQ((*d)["detail"].Texte(), detail);
  EXPECT_EQ((*d)["pilote"].Texte(), programme::Absolu(support::CheminPilote("simulateur")));
  EXPECT_EQ((*d)["voies"][0]["nom"].Texte(), "Sinus (V)");
  EXPECT_EQ((*d)["voies"][0]["formule"].Texte(), "x");

  const std::map<uint64_t, std::string> enregistres = RelevesEnregistres(marche);
  const std::vector<TMessage> releves = Sur(*enseignant, "lumo/banc-1/releve");
  ASSERT_EQ(releves.size(), 5u);
  ASSERT_EQ(enregistres.size(), 5u);
  for (uint64_t n = 1; n <= 5; ++n) {
    EXPECT_EQ(releves[n - 1].contenu, enregistres.at(n)) << "tic " << n;
    EXPECT_EQ(releves[n - 1].qos, 1);
    EXPECT_FALSE(releves[n - 1].retenu);
  }
}

// Tué (SIGKILL), le poste ne dit rien : le courtier publie sa dernière volonté.
TEST_F(Poste, TueLeCourtierPublieHorsLigne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto enseignant = Enseignant("banc-3");
  const std::vector<std::string> ligne = Ligne("banc-3", "mdp-banc-3");
  EXPECT_EXIT(
      {
        const programme::TOptions options = programme::LitLigne(ligne, std::nullopt);
        support::FenetreMemoire fenetre;
        programme::TProgramme lumo(fenetre, {});
        lumo.Configure(options);
        lumo.Demarre(options);
        auto moi = Enseignant("banc-3", false, "temoin");  // le poste attend d'être en ligne avant de mourir
        if (!AttendsSur(*moi, "lumo/banc-3/etat", "en ligne")) std::exit(1);
        AttendsMarche(lumo.Enregistrement()->Enregistreur());
        lumo.Panneau().Timer1Timer();
        if (!AttendsReleves(*moi, "banc-3", 1)) std::exit(1);
        std::raise(SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  ASSERT_TRUE(AttendsSur(*enseignant, "lumo/banc-3/etat", "en ligne"));
  ASSERT_TRUE(enseignant->Attends([](TAbonne& t) {
    return !t.messages.empty() && t.messages.back().sujet == "lumo/banc-3/etat" && t.messages.back().contenu == "hors ligne";
  })) << "pas de dernière volonté";
  EXPECT_TRUE(AttendsReleves(*enseignant, "banc-3", 1));
}

// Avec --mqtt-commandes, une consigne publiée est donnée au tic suivant comme par l'utilisateur
// (l'édition, le pilote, dont la relecture revient sur EA4, l'enregistrement) ; tout le reste
// est ignoré et compté. Sans l'option, le poste ne s'abonne à rien.
TEST_F(Poste, ConsignesSelonLOption) {
  for (const bool commandes : {false, true}) {
    SCOPED_TRACE(commandes ? "avec --mqtt-commandes" : "sans");
    const std::string poste = commandes ? "banc-2" : "banc-5";
    auto enseignant = Enseignant(poste);
    std::vector<std::string> autres;
    if (commandes) autres.push_back("--mqtt-commandes");
    const programme::TOptions options = programme::LitLigne(Ligne(poste, "mdp-" + poste, autres), std::nullopt);
    ASSERT_EQ(options.erreur, "");
    support::FenetreMemoire fenetre;
    programme::TProgramme lumo(fenetre, {});
    fenetre.changementSA = [&](int k, const std::string& texte) { lumo.Panneau().valeurSAChange(k, texte); };
    std::vector<releve::TReleve> vus;
    lumo.Configure(options);
    lumo.Demarre(options);
    lumo.Panneau().ObserveReleves([&](const releve::TReleve& r) { vus.push_back(r); }, &vus);
    const std::string texteDepart = fenetre.TexteSA(0);
    ASSERT_TRUE(AttendsSur(*enseignant, "lumo/" + poste + "/etat", "en ligne"));
    AttendsMarche(lumo.Enregistrement()->Enregistreur());

    const std::string racine = "lumo/" + poste + "/consigne/";
    const std::pair<std::string, std::string> envois[] = {
        {"SA0", "120"}, {"SB0", "1"}, {"SA9", "1"}, {"SB1", "2"}, {"EA0", "1"}, {"SA10", "1"}};
    for (const auto& [voie, texte] : envois)
      ASSERT_EQ(mosquitto_publish(**enseignant, nullptr, (racine + voie).c_str(), static_cast<int>(texte.size()),
                                  texte.data(), 1, false),
                MOSQ_ERR_SUCCESS);
    if (commandes) {
      ASSERT_TRUE(lumo.Poste()->AttendsRecus(std::size(envois), 60s));
    } else {
      // Ses relevés passent après les consignes de l'enseignant : le courtier les a traitées.
      lumo.Panneau().Timer1Timer();
      ASSERT_TRUE(AttendsReleves(*enseignant, poste, 1));
      EXPECT_EQ(Lis(Courtier("journal")).find("Received SUBSCRIBE from lumo-" + poste), std::string::npos);
    }
    lumo.Panneau().Timer1Timer();  // la consigne donnée, envoyée
    lumo.Panneau().Timer1Timer();  // sa relecture
    ASSERT_FALSE(vus.empty());
    const releve::TReleve& dernier = vus.back();
    if (commandes) {
      EXPECT_EQ(fenetre.TexteSA(0), "120");
      EXPECT_EQ(dernier.sa[0], 120.0);
      EXPECT_EQ(dernier.ea[4], 120.0) << "relecture de la consigne 0 par le simulateur";
      EXPECT_EQ(dernier.eb[0], 1) << "relais 0 relu";
      EXPECT_EQ(lumo.Poste()->Ignorees(), 4u);
      lumo.Enregistrement()->Enregistreur().Vide();
      const std::map<uint64_t, std::string> enregistres = RelevesEnregistres(lumo.Enregistrement()->Enregistreur().Marche());
      ASSERT_FALSE(enregistres.empty());
      EXPECT_NE(enregistres.rbegin()->second.find("\"sa\":[120,"), std::string::npos) << enregistres.rbegin()->second;
    } else {
      EXPECT_EQ(fenetre.TexteSA(0), texteDepart);
      EXPECT_NE(dernier.sa[0], 120.0);
      EXPECT_EQ(dernier.eb[0], 0);
      EXPECT_EQ(lumo.Poste()->Ignorees(), 0u);
    }
    lumo.Panneau().ObserveReleves({}, &vus);
  }
}

// Un mot de passe refusé : dit une fois, le poste réessaie et se connecte dès que le courtier
// a le bon. Une autorité qui n'a pas signé le certificat du courtier : refusé, dit une fois.
TEST_F(Poste, RefusDitsUneFoisPuisConnexion) {
  {
    auto enseignant = Enseignant("banc-4");
    const programme::TOptions options = programme::LitLigne(Ligne("banc-4", "nouveau"), std::nullopt);
    support::FenetreMemoire fenetre;
    std::vector<std::string> pannes;
    programme::TProgramme lumo(fenetre, [&](const std::string& m) { pannes.push_back(m); });
    lumo.Configure(options);
    lumo.Demarre(options);
    ASSERT_TRUE(lumo.Poste()->Client().AttendsTentatives(3, 120s));
    lumo.Panneau().Timer1Timer();
    ASSERT_EQ(pannes.size(), 1u);
    EXPECT_NE(pannes[0].find("refusée"), std::string::npos) << pannes[0];

    Script("motdepasse " + std::string(LUMO_DOSSIER_POSTES) + " banc-4 nouveau");
    ASSERT_TRUE(AttendsSur(*enseignant, "lumo/banc-4/etat", "en ligne"));
    ASSERT_TRUE(lumo.Poste()->AttendsAnnonces(2, 60s));
    lumo.Panneau().Timer1Timer();
    ASSERT_EQ(pannes.size(), 2u);
    EXPECT_EQ(pannes[1], "Courtier MQTT joint de nouveau.");
  }
  {
    const programme::TOptions options =
        programme::LitLigne(Ligne("banc-4", "nouveau", {"--mqtt-ca=" + Courtier("autre-ca.crt")}), std::nullopt);
    support::FenetreMemoire fenetre;
    std::vector<std::string> pannes;
    programme::TProgramme lumo(fenetre, [&](const std::string& m) { pannes.push_back(m); });
    lumo.Configure(options);
    lumo.Demarre(options);
    ASSERT_TRUE(lumo.Poste()->Client().AttendsTentatives(3, 120s));
    lumo.Panneau().Timer1Timer();
    ASSERT_EQ(pannes.size(), 1u);
    EXPECT_NE(pannes[0].find("certificate verify failed"), std::string::npos) << pannes[0];
    EXPECT_FALSE(lumo.Poste()->Connecte());
  }
}

// Courtier arrêté puis relancé : le poste mesure et enregistre sans lui ; revenu, il publie ce
// qui attendait et relit dans l'enregistrement ce que sa file n'a pu garder. L'abonné, à la
// session gardée, a chaque numéro de tic de la marche, une fois doublons ôtés, et chacun est
// celui de l'enregistrement.
TEST_F(Poste, CourtierAbsentRienNEstPerdu) {
  auto enseignant = Enseignant("banc-1", true);
  support::FenetreMemoire fenetre;
  monitor::TPanneau panneau(fenetre);
  enregistrement::TReglages reglages;
  reglages.chemin = dossier_.Chemin("marches.sqlite");
  programme::TEnregistrement enregistrement(panneau, reglages, {});
  mqtt::TParametres p;
  p.connexion = {{"127.0.0.1", static_cast<uint16_t>(Port()), true}, Courtier("ca.crt"), mqtt::TIdentifiants{"banc-1", "mdp-banc-1"}, "lumo-banc-1"};
  p.poste = "banc-1";
  p.capacite = 8;  // tout ce qui dépasse se relit dans l'enregistrement
  std::vector<std::string> annonces;
  programme::TPublication publication(panneau, p, &enregistrement.Enregistreur(), [&](const std::string& m) { annonces.push_back(m); }, {});
  mqtt::TPoste& poste = publication.Poste();
  panneau.Charge(support::CheminPilote("simulateur"));
  ASSERT_TRUE(AttendsSur(*enseignant, "lumo/banc-1/etat", "en ligne"));
  AttendsMarche(enregistrement.Enregistreur());
  for (int n = 0; n < 5; ++n) panneau.Timer1Timer();
  ASSERT_TRUE(AttendsReleves(*enseignant, "banc-1", 5));

  Script("arrete " + std::string(LUMO_DOSSIER_POSTES));
  ASSERT_TRUE(poste.AttendsAnnonces(1, 60s));
  for (int n = 0; n < 50; ++n) panneau.Timer1Timer();
  Script("relance " + std::string(LUMO_DOSSIER_POSTES));
  for (int n = 0; n < 5; ++n) panneau.Timer1Timer();
  constexpr uint64_t kTics = 60;
  const auto tousLesNumeros = [&](TAbonne& t) {
    std::set<std::string> vus;
    for (const TMessage& m : t.messages)
      if (m.sujet == "lumo/banc-1/releve") vus.insert(m.contenu);
    return vus.size() >= kTics;
  };
  ASSERT_TRUE(enseignant->Attends(tousLesNumeros)) << Sur(*enseignant, "lumo/banc-1/releve").size() << " relevés reçus";
  EXPECT_GT(poste.Rejoues(), 0u) << "la file de 8 n'a pu tout garder : des relevés relus";

  enregistrement.Enregistreur().Vide();
  const int64_t marche = enregistrement.Enregistreur().Marche();
  const std::map<uint64_t, std::string> enregistres = RelevesEnregistres(marche);
  ASSERT_EQ(enregistres.size(), kTics);
  std::map<uint64_t, std::string> recus;
  for (const TMessage& m : Sur(*enseignant, "lumo/banc-1/releve")) {
    const std::optional<support::TJson> j = support::LitJson(m.contenu);
    ASSERT_TRUE(j) << m.contenu;
    ASSERT_EQ((*j)["marche"].Nombre(), static_cast<double>(marche));
    const auto n = static_cast<uint64_t>((*j)["n"].Nombre());
    const auto [place, neuf] = recus.emplace(n, m.contenu);
    if (!neuf) {
      EXPECT_EQ(place->second, m.contenu) << "doublon différent, tic " << n;
    }
  }
  EXPECT_EQ(recus, enregistres);
  panneau.Timer1Timer();  // les annonces dites : perdu, puis revenu
  ASSERT_EQ(annonces.size(), 2u);
  EXPECT_NE(annonces[0].find("courtier MQTT"), std::string::npos) << annonces[0];
  EXPECT_EQ(annonces[1], "Courtier MQTT joint de nouveau.");
}

// Borné côté courtier aussi : un flot de consignes ne garde que la dernière de chaque voie, une
// consigne trop grande est ignorée et comptée ; un courtier qui accepte la connexion et ne
// répond jamais laisse le tic libre, la file à sa borne.
TEST_F(Poste, BorneContreLeCourtier) {
  {
    auto enseignant = Enseignant("banc-2");
    const programme::TOptions options =
        programme::LitLigne(Ligne("banc-2", "mdp-banc-2", {"--mqtt-commandes"}), std::nullopt);
    support::FenetreMemoire fenetre;
    programme::TProgramme lumo(fenetre, {});
    fenetre.changementSA = [&](int k, const std::string& texte) { lumo.Panneau().valeurSAChange(k, texte); };
    lumo.Configure(options);
    lumo.Demarre(options);
    ASSERT_TRUE(AttendsSur(*enseignant, "lumo/banc-2/etat", "en ligne"));
    const std::string grande(100'000, '7');
    ASSERT_EQ(mosquitto_publish(**enseignant, nullptr, "lumo/banc-2/consigne/SA1", static_cast<int>(grande.size()),
                                grande.data(), 1, false),
              MOSQ_ERR_SUCCESS);
    constexpr int kFlot = 10'000;
    for (int k = 1; k <= kFlot; ++k) {
      const std::string texte = std::to_string(k);
      while (mosquitto_publish(**enseignant, nullptr, "lumo/banc-2/consigne/SA0", static_cast<int>(texte.size()),
                               texte.data(), 0, false) == MOSQ_ERR_NOMEM) {
      }
    }
    ASSERT_TRUE(lumo.Poste()->AttendsRecus(kFlot, 120s));
    lumo.Panneau().Timer1Timer();
    EXPECT_EQ(fenetre.TexteSA(0), std::to_string(kFlot));
    EXPECT_EQ(lumo.Poste()->Client().TropGrands(), 1u);
    EXPECT_EQ(lumo.Poste()->Ignorees(), 1u);
  }
  {
    // Un port qui accepte les connexions (file d'attente du noyau) et ne répond jamais.
    const int muet = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(muet, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(muet, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ASSERT_EQ(listen(muet, 8), 0);
    socklen_t taille = sizeof adresse;
    ASSERT_EQ(getsockname(muet, reinterpret_cast<sockaddr*>(&adresse), &taille), 0);
    support::FenetreMemoire fenetre;
    monitor::TPanneau panneau(fenetre);
    mqtt::TParametres p;
    p.connexion = {{"127.0.0.1", ntohs(adresse.sin_port), false}, {}, {}, "lumo-muet"};
    p.poste = "muet";
    p.capacite = 8;
    {
      programme::TPublication publication(panneau, p, nullptr, {}, {});
      mqtt::TPoste& poste = publication.Poste();
      panneau.Charge(support::CheminPilote("simulateur"));
      ASSERT_TRUE(poste.Client().AttendsTentatives(1, 60s));
      for (int n = 0; n < 100; ++n) panneau.Timer1Timer();
      EXPECT_FALSE(poste.Connecte());
      EXPECT_LE(poste.File().Taille(), 8u);
      EXPECT_EQ(poste.File().Perdus(), 100u - 8u + 1u) << "la description garde sa place";
    }  // et le poste se ferme
    close(muet);
  }
}

}  // namespace
