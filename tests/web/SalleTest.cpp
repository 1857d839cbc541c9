// Le serveur en mode salle, sur une vraie prise : les postes d'une salle nourrie par
// TSalle::Recoit des documents qu'écrit un poste (releve/Messages.h), leurs voies et leurs flux,
// le flux de la salle, le jeton sur chaque route, et la vue en direct de lumo inchangée.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "LecteurFlux.h"
#include "releve/Messages.h"
#include "salle/Salle.h"
#include "support/LectureJson.h"
#include "web/Serveur.h"

namespace essais {
namespace {

using common::TGenre;
using support::LitJson;
using support::TJson;

// The order of the channels matters: the tests read them by position, from v[0] for EA0 to v[4]
// for SB0. EA1 is described but Releve never gives it a value, which provides the null case.
releve::TDescriptionVoies Description(const std::string& detail) {
  releve::TDescriptionVoies d;
  d.detail = detail;
  d.pilote = "/opt/lumo/pilotes/simulateur.so";
  d.voies = {{TGenre::EA, 0, "Sinus (V)", "x"},
             {TGenre::EA, 1, "Four (°C)", "x*2"},
             {TGenre::SA, 0, "Consigne 0", ""},
             {TGenre::EB, 2, "Horloge", ""},
             {TGenre::SB, 0, "Relais 0", ""}};
  return d;
}

// Relevé n d'un poste : EA0 = valeur, EA1 non scrutée, SA0 = -valeur, EB2 = n % 2, SB0 = 1.
std::string Releve(int64_t marche, uint64_t n, double valeur) {
  releve::TReleve r;
  // Readings are 200 ms apart, in step with secondes: reading 5 is 1 s after the base instant,
  // with secondes at 1.0.
  r.instant = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000) + std::chrono::milliseconds(200 * n));
  r.secondes = 0.2 * static_cast<double>(n);
  r.NoteEA(0, valeur);
  r.NoteSA(0, -valeur);
  r.NoteEB(2, static_cast<int32_t>(n % 2));
  r.NoteSB(0, 1);
  return releve::JsonReleve(r, marche, n);
}

// Invalid JSON fails the test but gives back an empty document, so the caller can go on without
// dereferencing an empty optional.
TJson Json(const std::string& texte) {
  std::optional<TJson> d = LitJson(texte);
  EXPECT_TRUE(d.has_value()) << texte;
  return d ? *d : TJson{};
}

// Messages go in through salle.Recoit and come out through real HTTP requests. Tests call
// salle.Vide() after feeding the room and before reading a state that must be complete; those that
// follow a stream wait for its events instead.
class SalleWeb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(serveur.Demarre().has_value());
    port = serveur.Port();
  }
  // Un poste en ligne, décrit (marche 7), et ses relevés 1..n.
  void Poste(const std::string& nom, int n, double base) {
    // EA0 ends at base + n: a poste made with n = 3 and base 10 shows 13.
    salle.Recoit("lumo/" + nom + "/etat", "en ligne");
    salle.Recoit("lumo/" + nom + "/description", releve::JsonDescription(Description("Simulateur " + nom), 7));
    for (int k = 1; k <= n; ++k) salle.Recoit("lumo/" + nom + "/releve", Releve(7, k, base + k));
  }
  // Joins the token with ? or &, depending on whether the route already has a query.
  std::string Avec(const std::string& route) const {
    return route + (route.find('?') == std::string::npos ? "?" : "&") + "jeton=" + serveur.Jeton();
  }
  // A new client for each call, so no request depends on the connection of an earlier one.
  httplib::Result Get(const std::string& chemin) const {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30, 0);
    return client.Get(chemin);
  }
  // Document JSON d'une route, statut 200 exigé.
  TJson Lis(const std::string& route) {
    // A missing response gives an empty document after the recorded failure, since r cannot be
    // dereferenced.
    const httplib::Result r = Get(Avec(route));
    EXPECT_TRUE(r);
    if (!r) return {};
    EXPECT_EQ(r->status, 200) << route << " : " << r->body;
    return Json(r->body);
  }

  // Called while the members are being initialised, which works because it reads none of them. The
  // limit of 3 streams is the one the test on the shared limit fills.
  web::TLimites Limites() {
    web::TLimites l;
    l.clientsFlux = 3;
    return l;
  }
  // Declared before the server that is built on it, so it is created first and destroyed last.
  salle::TSalle salle{{}};
  web::TServeur serveur{salle, Limites()};
  int port = 0;
};

TEST_F(SalleWeb, LesPostesLeursEtatsLeursValeursEtLeursRefus) {
  // Fed in the order b, a, c, while the reply must list them by name.
  Poste("banc-b", 3, 10);
  Poste("banc-a", 5, 0.5);
  Poste("banc-c", 2, 100);
  salle.Recoit("lumo/banc-b/etat", "hors ligne");
  // banc-c gets one refusal for the broken JSON. The infinite reading that follows is accepted: n
  // goes to 3, but its value comes out as null.
  salle.Recoit("lumo/banc-c/releve", "{pas du JSON");
  salle.Recoit("lumo/banc-c/releve", Releve(7, 3, std::numeric_limits<double>::infinity()));
  salle.Recoit("lumo/banc-c/consigne/SA0", "1");  // sujet d'aucun poste
  salle.Vide();

  const TJson d = Lis("/api/postes");
  // The unknown subject is counted for the room, not in the refusals of banc-c.
  EXPECT_EQ(d["sujetsRefuses"].Nombre(), 1);
  EXPECT_EQ(d["postesRefuses"].Nombre(), 0);
  const struct {
    const char* nom;
    const char* etat;
    double n;
    std::optional<double> ea0;  // rien : null (non fini)
    double refuses;
    const char* dernierRefus;  // nullptr : null
  } attendus[] = {
      {"banc-a", "en ligne", 5, 5.5, 0, nullptr},
      {"banc-b", "hors ligne", 3, 13, 0, nullptr},
      {"banc-c", "en ligne", 3, std::nullopt, 1, "JSON invalide"},
  };
  ASSERT_EQ(d["postes"].Tableau().size(), std::size(attendus));
  // Date and time with milliseconds and a numeric offset from UTC. The values depend on the clock
  // and time zone, so only the form is checked.
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)");
  for (std::size_t k = 0; k < std::size(attendus); ++k) {
    const auto& a = attendus[k];
    SCOPED_TRACE(a.nom);
    const TJson& p = d["postes"][k];
    EXPECT_EQ(p["nom"].Texte(), a.nom) << "par nom";
    EXPECT_EQ(p["etat"].Texte(), a.etat);
    EXPECT_TRUE(std::regex_match(p["depuis"].Texte(), iso)) << p["depuis"].Texte();
    EXPECT_EQ(p["detail"].Texte(), std::string("Simulateur ") + a.nom);
    EXPECT_EQ(p["pilote"].Texte(), "/opt/lumo/pilotes/simulateur.so");
    EXPECT_EQ(p["marche"].Nombre(), 7);
    EXPECT_EQ(p["n"].Nombre(), a.n);
    // The same product as in Releve, so exact equality holds only if the number goes through JSON
    // unchanged.
    EXPECT_EQ(p["secondes"].Nombre(), 0.2 * a.n);
    EXPECT_TRUE(std::regex_match(p["heure"].Texte(), iso));
    EXPECT_GE(p["age"].Nombre(), 0);
    const TJson& v = p["voies"];
    ASSERT_EQ(v.Tableau().size(), 5u);
    EXPECT_EQ(v[0]["nom"].Texte(), "Sinus (V)");
    EXPECT_EQ(v[0]["genre"].Texte(), "EA");
    // For banc-a, 0.5 + 5 gives 5.5, and SA0 must be its opposite, -5.5.
    if (a.ea0) {
      EXPECT_EQ(v[0]["valeur"].Nombre(), *a.ea0);
      EXPECT_EQ(v[2]["valeur"].Nombre(), -*a.ea0) << "SA0";
    } else {
      EXPECT_TRUE(v[0]["valeur"].Nul()) << "un nombre non fini est null";
    }
    EXPECT_TRUE(v[1]["valeur"].Nul()) << "EA1 non scrutée";
    EXPECT_EQ(v[3]["nom"].Texte(), "Horloge");
    EXPECT_EQ(v[3]["valeur"].Nombre(), static_cast<int>(a.n) % 2) << "EB2";
    EXPECT_EQ(v[4]["valeur"].Nombre(), 1) << "SB0";
    EXPECT_EQ(p["refuses"].Nombre(), a.refuses);
    EXPECT_EQ(p["perdus"].Nombre(), 0);
    if (a.dernierRefus) {
      EXPECT_EQ(p["dernierRefus"].Texte(), a.dernierRefus);
    } else {
      EXPECT_TRUE(p["dernierRefus"].Nul());
    }
  }

  // Un poste dont rien n'est encore venu que le nom : tout est null, rien n'est inventé.
  salle.Recoit("lumo/banc-d/releve", std::string(releve::kChargeMax + 1, ' '));
  salle.Vide();
  // Index 3, because banc-d sorts after the three others.
  const TJson p = Lis("/api/postes")["postes"][3];
  EXPECT_EQ(p["nom"].Texte(), "banc-d");
  for (const char* cle : {"etat", "depuis", "detail", "pilote", "marche", "n", "heure", "secondes", "age"})
    EXPECT_TRUE(p[cle].Nul()) << cle;
  EXPECT_TRUE(p["voies"].Tableau().empty());
  EXPECT_EQ(p["refuses"].Nombre(), 1);
  EXPECT_EQ(p["dernierRefus"].Texte(), "message de plus de 16384 octets");
}

TEST_F(SalleWeb, LesVoiesEtLeFluxDeChaquePosteSontCeuxDeSonHistorique) {
  // Des noms qu'il faut encoder dans le chemin : espace, UTF-8, « % », « ? ».
  const struct {
    // The raw name is used in the subjects and the encoded one in the URLs. A bare ? would start
    // the query and a bare % would start an escape.
    const char* nom;
    const char* encode;
    double base;
  } postes[] = {{"banc-1", "banc-1", 0}, {"salle 12 é", "salle%2012%20%C3%A9", 100}, {"a%b?c", "a%25b%3Fc", -50}};
  for (const auto& p : postes) Poste(p.nom, 3, p.base);
  salle.Vide();
  for (const auto& p : postes) {
    SCOPED_TRACE(p.nom);
    const std::string racine = std::string("/api/postes/") + p.encode;
    const TJson voies = Lis(racine + "/voies");
    EXPECT_EQ(voies["detail"].Texte(), std::string("Simulateur ") + p.nom);
    EXPECT_EQ(voies["voies"][0]["valeur"].Nombre(), p.base + 3);
    // The text has three decimals: with base 100 the third reading gives 103.000, with base -50 it
    // gives -47.000.
    EXPECT_EQ(voies["voies"][0]["texte"].Texte(), [&] {
      char t[32];
      std::snprintf(t, sizeof t, "%.3f", p.base + 3);
      return std::string(t);
    }());

    // With depuis=0 the stream first gives the three readings already kept, then goes on live with
    // the fourth.
    TLecteurFlux lecteur(port, Avec(racine + "/flux?depuis=0"));
    ASSERT_TRUE(lecteur.Attends(1, "voies"));
    EXPECT_EQ(Json(lecteur.Evenements("voies")[0].donnees)["detail"].Texte(), std::string("Simulateur ") + p.nom);
    ASSERT_TRUE(lecteur.Attends(3)) << "les relevés gardés";
    salle.Recoit(std::string("lumo/") + p.nom + "/releve", Releve(7, 4, p.base + 4));
    ASSERT_TRUE(lecteur.Attends(4)) << "le relevé suivant, en direct";
    const std::vector<TEvenement> e = lecteur.Evenements();
    ASSERT_EQ(e.size(), 4u);
    // Values base + 1 to base + 4, in order: nothing is lost or repeated where the kept readings
    // meet the live ones.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(Json(e[k].donnees)["ea"][0].Nombre(), p.base + 1 + k);

    const TJson releves = Lis(racine + "/releves?n=2");
    EXPECT_EQ(releves["marche"].Nombre(), 7);
    ASSERT_EQ(releves["releves"].Tableau().size(), 2u) << "les deux derniers";
    // The last two readings are 3 and 4, oldest first, so index 1 holds the fourth.
    EXPECT_EQ(releves["releves"][1]["ea"][0].Nombre(), p.base + 4);
  }

  // Inconnu, mal encodé ou hors des noms de poste : 404, pour chaque route d'un poste.
  for (const char* nom : {"inconnu", "banc%2", "banc%zz-1", "banc-1%", "%2F", "banc%2D1%2F", "", "BANC-1"}) {
    // The suffix takes part in some cases: after banc%2 comes a slash, so the escape is read as
    // %2/ and is invalid. banc%2D1%2F decodes to banc-1 followed by a slash, which is not the
    // known name, and BANC-1 checks that case counts.
    for (const char* suite : {"/voies", "/flux", "/releves"}) {
      const std::string route = std::string("/api/postes/") + nom + suite;
      SCOPED_TRACE(route);
      const httplib::Result r = Get(Avec(route));
      ASSERT_TRUE(r);
      EXPECT_EQ(r->status, 404);
    }
  }
  // %2D is the hyphen, so this is banc-1 once decoded.
  EXPECT_EQ(Get(Avec("/api/postes/banc%2D1/voies"))->status, 200) << "un caractère encodé sans besoin";
  for (const char* route : {"/api/postes/banc-1", "/api/postes/banc-1/", "/api/postes/banc-1/autre"})
    EXPECT_EQ(Get(Avec(route))->status, 404) << route;
  EXPECT_EQ(serveur.ClientsFlux(), 0u) << "aucun flux refusé n'a gardé sa place";
}

TEST_F(SalleWeb, ChaqueRouteDeLaSalleExigeLeJeton) {
  Poste("banc-1", 2, 0);
  salle.Vide();
  const char* routes[] = {"/",
                          "/?poste=banc-1",
                          "/salle.js",
                          "/api/postes",
                          "/api/postes/banc-1/voies",
                          "/api/postes/banc-1/releves",
                          "/api/postes/inconnu/voies"};
  for (const char* route : routes) {
    // No token, a wrong one of 32 characters, then the right one. The query is built by hand
    // because Avec would add the right token.
    for (const std::string& jeton : {std::string(), std::string(32, '0'), serveur.Jeton()}) {
      SCOPED_TRACE(std::string(route) + " jeton « " + jeton + " »");
      const std::string chemin = std::string(route) + (std::string(route).find('?') == std::string::npos ? "?" : "&") + "jeton=" + jeton;
      const httplib::Result r = Get(chemin);
      ASSERT_TRUE(r);
      const bool bon = jeton == serveur.Jeton();
      // The token is checked before the poste is looked up: the unknown poste answers 404 with the
      // right token, but 403 like the others without it.
      EXPECT_EQ(r->status, !bon ? 403 : std::string(route).find("inconnu") != std::string::npos ? 404 : 200);
      if (!bon) EXPECT_EQ(r->body.find("banc-1"), std::string::npos) << "rien ne fuit";
    }
  }
  // Les flux aussi, refusés avant tout événement.
  for (const char* route : {"/api/salle/flux?jeton=faux", "/api/postes/banc-1/flux?jeton=faux", "/api/salle/flux"}) {
    // Two streams with a wrong token and one with none; AttendsFin returns because the refusal
    // ends the response.
    TLecteurFlux refuse(port, route);
    ASSERT_TRUE(refuse.AttendsFin()) << route;
    EXPECT_EQ(refuse.Statut(), 403) << route;
    EXPECT_TRUE(refuse.Evenements("postes").empty());
    EXPECT_TRUE(refuse.Evenements("voies").empty());
  }
}

TEST_F(SalleWeb, LeFluxDeLaSalleDonneChaqueReleveDeChaquePoste) {
  const char* noms[] = {"banc-1", "banc-2", "banc-3"};
  for (const char* nom : noms) Poste(nom, 1, 0);
  salle.Vide();
  TLecteurFlux lecteur(port, Avec("/api/salle/flux"));
  // The stream opens with one postes event that holds the whole room; changes then come as poste
  // events, one poste each.
  ASSERT_TRUE(lecteur.Attends(1, "postes"));
  const TJson depart = Json(lecteur.Evenements("postes")[0].donnees);
  ASSERT_EQ(depart["postes"].Tableau().size(), 3u);
  EXPECT_EQ(depart["postes"][2]["nom"].Texte(), "banc-3");
  EXPECT_EQ(depart["postes"][2]["n"].Nombre(), 1);

  // Un relevé de chaque poste, l'un après l'autre : chacun arrive avec ses valeurs.
  std::size_t vus = 0;
  for (std::size_t k = 0; k < std::size(noms); ++k) {
    SCOPED_TRACE(noms[k]);
    const double valeur = 40.0 + static_cast<double>(k);
    salle.Recoit(std::string("lumo/") + noms[k] + "/releve", Releve(7, 2, valeur));
    bool arrive = false;
    // vus counts the events already examined, so waiting for vus + 1 means waiting for something
    // new. The loop ends when the expected reading is found or when the wait fails.
    while (!arrive && lecteur.Attends(vus + 1, "poste")) {
      const std::vector<TEvenement> e = lecteur.Evenements("poste");
      // Goes through the whole batch even after a match, so that vus covers all of it and the next
      // search starts on unseen events.
      for (; vus < e.size(); ++vus) {
        const TJson p = Json(e[vus].donnees);
        // Events for another poste or another reading are passed over: the stream may carry them
        // in between.
        if (p["nom"].Texte() != noms[k] || p["n"].Nombre() != 2) continue;
        arrive = true;
        EXPECT_EQ(p["voies"][0]["valeur"].Nombre(), valeur);
        EXPECT_EQ(p["etat"].Texte(), "en ligne");
      }
    }
    ASSERT_TRUE(arrive);
  }
  // Un changement d'état et un refus viennent aussi, et les refus de la salle.
  salle.Recoit("lumo/banc-2/etat", "hors ligne");
  // This is valid JSON, yet it is refused as a description, which brings the refusals of banc-3 to
  // 1.
  salle.Recoit("lumo/banc-3/description", "[]");
  // A subject refused by the room itself, reported by the salle event checked at the end.
  salle.Recoit("lumo/+/etat", "en ligne");
  salle.Recoit("lumo/banc-1/releve", Releve(7, 3, 0));  // réveille après le sujet refusé
  // Two separate flags, since the two changes may arrive in either order or in different batches.
  bool etat = false, refus = false;
  while (!(etat && refus) && lecteur.Attends(vus + 1, "poste")) {
    const std::vector<TEvenement> e = lecteur.Evenements("poste");
    for (; vus < e.size(); ++vus) {
      const TJson p = Json(e[vus].donnees);
      etat |= p["nom"].Texte() == "banc-2" && p["etat"].Texte() == "hors ligne";
      refus |= p["nom"].Texte() == "banc-3" && p["refuses"].Nombre() == 1;
    }
  }
  EXPECT_TRUE(etat);
  EXPECT_TRUE(refus);
  ASSERT_TRUE(lecteur.Attends(1, "salle"));
  EXPECT_EQ(Json(lecteur.Evenements("salle")[0].donnees)["sujetsRefuses"].Nombre(), 1);
}

TEST_F(SalleWeb, LesFluxDeLaSalleEtDesPostesPartagentLaBorneDesClients) {
  Poste("banc-1", 1, 0);
  salle.Vide();
  // Two room streams and one poste stream fill the limit of 3 set in Limites.
  TLecteurFlux a(port, Avec("/api/salle/flux")), b(port, Avec("/api/postes/banc-1/flux")),
      c(port, Avec("/api/salle/flux"));
  // The first event of each stream shows that it holds its place; without these waits, the
  // requests below could come before the limit is reached.
  ASSERT_TRUE(a.Attends(1, "postes"));
  ASSERT_TRUE(b.Attends(1, "voies"));
  ASSERT_TRUE(c.Attends(1, "postes"));
  for (const char* route : {"/api/salle/flux", "/api/postes/banc-1/flux"}) {
    TLecteurFlux refuse(port, Avec(route));
    ASSERT_TRUE(refuse.AttendsFin()) << route;
    EXPECT_EQ(refuse.Statut(), 503) << route;
  }
  // The refused attempts took no place and pushed out none of the three open streams.
  EXPECT_EQ(serveur.ClientsFlux(), 3u);
}

// Le mode salle n'a pas les routes de la vue en direct, et la vue en direct de lumo n'a pas
// celles de la salle : chaque serveur sert sa page à « / ».
TEST(ModesWeb, ChaqueModeSaPageEtSesRoutes) {
  historique::THistorique historique;
  salle::TSalle salle{{}};
  // The constructor argument sets the mode: a history gives the live view, a room gives the room
  // view. Nothing is fed to either, so banc-1 is unknown and its route answers 404 in both modes.
  web::TServeur direct(historique), deSalle(salle);
  const struct {
    const char* route;
    int statutDirect, statutSalle;
  } cas[] = {
      {"/", 200, 200},
      {"/api/voies", 200, 404},
      {"/api/flux", 200, 404},
      {"/api/historique.csv", 200, 404},
      {"/api/postes", 404, 200},
      {"/api/postes/banc-1/voies", 404, 404},
      {"/api/salle/flux", 404, 200},
  };
  // Each server is started, checked and stopped before the next one.
  for (web::TServeur* serveur : {&direct, &deSalle}) {
    ASSERT_TRUE(serveur->Demarre().has_value());
    const bool enSalle = serveur == &deSalle;
    for (const auto& c : cas) {
      SCOPED_TRACE(std::string(enSalle ? "salle " : "direct ") + c.route);
      httplib::Client client("127.0.0.1", serveur->Port());
      client.set_read_timeout(30, 0);
      const std::string chemin = std::string(c.route) + "?jeton=" + serveur->Jeton();
      // Les flux : l'en-tête seul suffit (HEAD).
      const httplib::Result r = std::string(c.route).find("flux") != std::string::npos ? client.Head(chemin) : client.Get(chemin);
      ASSERT_TRUE(r);
      // The same table serves both modes; only the expected column changes.
      EXPECT_EQ(r->status, enSalle ? c.statutSalle : c.statutDirect);
    }
    httplib::Client client("127.0.0.1", serveur->Port());
    // The title tells which page was served: each mode must show its own and not the other's.
    const std::string accueil = client.Get("/?jeton=" + serveur->Jeton())->body;
    // In room mode the poste parameter switches from the room page to the live view; in live mode
    // it leaves the page unchanged.
    const std::string poste = client.Get("/?poste=banc-1&jeton=" + serveur->Jeton())->body;
    EXPECT_EQ(accueil.find("<title>Salle</title>") != std::string::npos, enSalle);
    EXPECT_EQ(accueil.find("<title>Lumo — courbes</title>") != std::string::npos, !enSalle);
    EXPECT_NE(poste.find("<title>Lumo — courbes</title>"), std::string::npos) << "la vue en direct, d'un poste en salle";
    serveur->Arrete();
  }
}

}  // namespace
}  // namespace essais
