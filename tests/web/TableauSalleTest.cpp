// /api/salle.csv : les postes enregistrés par la salle côte à côte sur une grille, servis par le
// vrai serveur depuis une vraie base écrite par l'enregistreur de la salle ; cellule par cellule
// sur un petit cas ; bornes de la grille (400) ; sans enregistrement (404). Et la liste des
// marches qui dit leur poste, un fichier de la version 3 lu par les mêmes routes.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BancWeb.h"
#include "common/HeureIso.h"
#include "enregistrement/EnregistreurSalle.h"
#include "enregistrement/Schema.h"
#include "support/DossierTemporaire.h"
#include "tableaux/TableauCsv.h"
#include "tableaux/TableauSalle.h"
#include "tableaux/Voies.h"

namespace {

using common::TGenre;

constexpr int64_t kT0 = 1'750'000'000'000'000;  // µs
constexpr int64_t kMs = 1000;

releve::TDescriptionVoies Voies(std::vector<releve::TVoieDecrite> voies) {
  releve::TDescriptionVoies d;
  d.chargement = 1;
  d.pilote = "/opt/pilotes/simulateur.so";
  d.detail = "simulateur";
  d.voies = std::move(voies);
  return d;
}

enregistrement::TRelevePoste Releve(const std::string& poste, int64_t marche, uint64_t n, int64_t instant) {
  enregistrement::TRelevePoste r{poste, marche, n, {}};
  r.releve.instant = enregistrement::Instant(instant);
  r.releve.secondes = static_cast<double>(n) * 0.2;
  return r;
}

std::string Heure(int64_t instant) { return common::HeureIso(enregistrement::Instant(instant)); }

class SalleCsv : public essais::BancWeb {
 protected:
  void SetUp() override {
    BancWeb::SetUp();
    serveur.Arrete();
    serveur.FixeEnregistrements(Base());
    ASSERT_TRUE(serveur.Demarre());
    port = serveur.Port();
  }
  std::string Base() const { return dossier.Chemin("salle.sqlite"); }

  // Trois postes : banc-1 un tic toutes les 200 ms depuis T0 ; banc-2 trois tics épars ;
  // banc-3 deux marches, la seconde avec une voie de plus, et un tic où EA0 n'est pas scrutée.
  void EcritSalle() {
    enregistrement::TReglages r;
    r.chemin = Base();
    enregistrement::TEnregistreurSalle e(r);
    const auto date = enregistrement::Instant(kT0);
    e.Decris({"banc-1", 11, Voies({{TGenre::EA, 0, "Sinus (V)", "x"}, {TGenre::EB, 1, "contact", ""}}), date});
    e.Decris({"banc-2", 21, Voies({{TGenre::EA, 0, "Temp", "x"}, {TGenre::SA, 0, "Consigne", ""}}), date});
    e.Decris({"banc-3", 31, Voies({{TGenre::EA, 0, "Débit", "x"}}), date});
    for (uint64_t n = 1; n <= 11; ++n) {
      auto t = Releve("banc-1", 11, n, kT0 + static_cast<int64_t>(n - 1) * 200 * kMs);
      t.releve.NoteEA(0, static_cast<double>(n) * 1.5);
      t.releve.NoteEB(1, static_cast<int32_t>(n % 2));
      e.Ajoute(t);
    }
    for (uint64_t n = 1; n <= 3; ++n) {
      const int64_t instants[] = {100, 1100, 1900};
      auto t = Releve("banc-2", 21, n, kT0 + instants[n - 1] * kMs);
      t.releve.NoteEA(0, 20.0 + static_cast<double>(n));
      t.releve.NoteSA(0, static_cast<double>(n) * 0.5);
      e.Ajoute(t);
    }
    e.Ajoute(Releve("banc-3", 31, 1, kT0 + 300 * kMs));  // EA0 pas scrutée
    auto debit = Releve("banc-3", 31, 2, kT0 + 900 * kMs);
    debit.releve.NoteEA(0, 7);
    e.Ajoute(debit);
    e.Decris({"banc-3", 32, Voies({{TGenre::EA, 0, "Débit", "x"}, {TGenre::EB, 0, "vanne", ""}}),
              enregistrement::Instant(kT0 + 1600 * kMs)});
    auto vanne = Releve("banc-3", 32, 1, kT0 + 1800 * kMs);
    vanne.releve.NoteEA(0, 8);
    vanne.releve.NoteEB(0, 1);
    e.Ajoute(vanne);
    e.Vide();
    const std::optional<std::string> message = e.Message();
    ASSERT_FALSE(message) << *message;
  }

  support::DossierTemporaire dossier;
};

TEST_F(SalleCsv, TroisPostesCoteACoteSurUneGrille) {
  EcritSalle();
  const httplib::Result r =
      Get(Avec("/api/salle.csv?de=" + std::to_string(kT0) + "&a=" + std::to_string(kT0 + 2000 * kMs) + "&pas=500"));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(r->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  EXPECT_NE(r->get_header_value("Content-Disposition").find("lumo-salle-"), std::string::npos);
  const std::string attendu =
      "\xEF\xBB\xBF" "Heure;Secondes;banc-1 · Sinus (V);banc-1 · contact;banc-2 · Temp;banc-2 · Consigne;"
      "banc-3 · Débit;banc-3 · vanne\r\n" +
      Heure(kT0) + ";0,000;1,500;1;;;;\r\n" +                          // banc-2 : rien à moins d'un pas
      Heure(kT0 + 500 * kMs) + ";0,500;4,500;1;21,000;0,5;;\r\n" +     // banc-3 : EA0 pas scrutée
      Heure(kT0 + 1000 * kMs) + ";1,000;9,000;0;;;7,000;\r\n" +        // première marche : sans vanne
      Heure(kT0 + 1500 * kMs) + ";1,500;12,000;0;22,000;1;;\r\n" +
      Heure(kT0 + 2000 * kMs) + ";2,000;16,500;1;23,000;1,5;8,000;1\r\n";  // seconde marche de banc-3
  EXPECT_EQ(r->body, attendu);

  // Plus fin que les tics : chaque tic sur une seule ligne, les autres vides. Les colonnes sont
  // celles des marches qui touchent la plage : la seconde marche de banc-3 (et sa vanne) n'y est
  // pas.
  const httplib::Result fin = Get(Avec("/api/salle.csv?de=" + std::to_string(kT0 + 150 * kMs) + "&a=" +
                                       std::to_string(kT0 + 250 * kMs) + "&pas=50"));
  ASSERT_TRUE(fin);
  ASSERT_EQ(fin->status, 200);
  EXPECT_EQ(fin->body,
            "\xEF\xBB\xBF" "Heure;Secondes;banc-1 · Sinus (V);banc-1 · contact;banc-2 · Temp;banc-2 · Consigne;"
            "banc-3 · Débit\r\n" +
                Heure(kT0 + 150 * kMs) + ";0,000;;;;;\r\n" +  // banc-2 à 100 ms : plus d'un pas
                Heure(kT0 + 200 * kMs) + ";0,050;3,000;0;;;\r\n" +
                Heure(kT0 + 250 * kMs) + ";0,100;;;;;\r\n");
}

// Un poste dense (un tic toutes les 10 ms, des numéros perdus, cinq secondes sans tic), arrivé
// à rebours : à chaque pas, plus fin ou plus lâche que ses tics (chaque tic parcouru, ou le sien
// cherché par ligne), chaque cellule est sa définition, le dernier tic à moins d'un pas.
TEST_F(SalleCsv, ChaqueCelluleEstLeDernierTicAMoinsDUnPas) {
  const auto perdu = [](int64_t n) { return n % 7 == 0 || (n > 1000 && n <= 1500); };
  constexpr int64_t kTics = 3000;
  {
    enregistrement::TReglages r;
    r.chemin = Base();
    enregistrement::TEnregistreurSalle e(r);
    e.Decris({"banc-d", 1, Voies({{TGenre::EA, 0, "v", "x"}}), enregistrement::Instant(kT0)});
    for (int64_t n = kTics; n >= 1; --n) {
      if (perdu(n)) continue;
      auto t = Releve("banc-d", 1, static_cast<uint64_t>(n), kT0 + n * 10 * kMs);
      t.releve.NoteEA(0, static_cast<double>(n));
      e.Ajoute(t);
    }
    e.Vide();
  }
  const int64_t de = kT0 - 20 * kMs, a = kT0 + 31'000 * kMs;
  for (const int64_t pas : {10, 20, 50, 1000, 5000}) {
    SCOPED_TRACE(pas);
    std::string attendu = "\xEF\xBB\xBF" "Heure;Secondes;banc-d · v\r\n";
    for (int64_t t = de; t <= a; t += pas * kMs) {
      attendu += Heure(t) + ';' + tableaux::NombreCsv(tableaux::TexteAffiche(static_cast<double>(t - de) / 1e6)) + ';';
      for (int64_t n = std::min(kTics, (t - kT0) / (10 * kMs)); n >= 1 && kT0 + n * 10 * kMs > t - pas * kMs; --n) {
        if (perdu(n)) continue;
        attendu += tableaux::NombreCsv(tableaux::TexteAffiche(static_cast<double>(n)));
        break;
      }
      attendu += "\r\n";
    }
    const httplib::Result r = Get(Avec("/api/salle.csv?de=" + std::to_string(de) + "&a=" + std::to_string(a) +
                                       "&pas=" + std::to_string(pas)));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
    EXPECT_EQ(r->body, attendu);
  }
}

// Grilles refusées avant toute lecture ; la plus longue permise servie entière, morceau par
// morceau.
TEST_F(SalleCsv, BornesDeLaGrille) {
  EcritSalle();
  const std::string t0 = std::to_string(kT0);
  const struct {
    std::string requete;
    int statut;
    std::string corps;
  } cas[] = {
      {"", 400, "Plage illisible : de et a en microsecondes depuis 1970, de au plus a.\n"},
      {"de=" + t0, 400, "Plage illisible : de et a en microsecondes depuis 1970, de au plus a.\n"},
      {"de=" + t0 + "&a=" + std::to_string(kT0 - 1), 400,
       "Plage illisible : de et a en microsecondes depuis 1970, de au plus a.\n"},
      {"de=-1&a=" + t0, 400, "Plage illisible : de et a en microsecondes depuis 1970, de au plus a.\n"},
      {"de=" + t0 + "&a=" + t0 + "&pas=9", 400, "Pas illisible : un nombre de millisecondes de 10 à 86400000.\n"},
      {"de=" + t0 + "&a=" + t0 + "&pas=86400001", 400, "Pas illisible : un nombre de millisecondes de 10 à 86400000.\n"},
      {"de=" + t0 + "&a=" + t0 + "&pas=1,5", 400, "Pas illisible : un nombre de millisecondes de 10 à 86400000.\n"},
      {"de=" + t0 + "&a=" + std::to_string(kT0 + tableaux::kLignesSalleMax * 1000 * kMs), 400,
       "Plage trop longue pour ce pas : au plus 100000 lignes.\n"},
      {"de=" + t0 + "&a=" + std::to_string(kT0 + tableaux::kLignesSalleMax * 10 * kMs) + "&pas=10", 400,
       "Plage trop longue pour ce pas : au plus 100000 lignes.\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.requete);
    const httplib::Result r = Get(Avec("/api/salle.csv?" + c.requete));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.statut);
    EXPECT_EQ(r->body, c.corps);
  }
  // Le plus de lignes permis, au pas par défaut : une ligne par seconde, et chaque tic de banc-1
  // dans les trois premières.
  const httplib::Result r = Get(Avec("/api/salle.csv?de=" + t0 + "&a=" +
                                     std::to_string(kT0 + (tableaux::kLignesSalleMax - 1) * 1000 * kMs)));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  EXPECT_EQ(std::count(r->body.begin(), r->body.end(), '\n'), tableaux::kLignesSalleMax + 1);
  EXPECT_NE(r->body.find("\r\n" + Heure(kT0 + 2000 * kMs) + ";2,000;16,500;1;23,000;1,5;8,000;1\r\n"),
            std::string::npos);
  EXPECT_NE(r->body.find("\r\n" + Heure(kT0 + 3000 * kMs) + ";3,000;;;;;;\r\n"), std::string::npos);
}

// Un fichier pas encore écrit, ou pas d'enregistrement du tout : 404.
TEST_F(SalleCsv, SansEnregistrement404) {
  const std::string plage = "/api/salle.csv?de=" + std::to_string(kT0) + "&a=" + std::to_string(kT0);
  httplib::Result r = Get(Avec(plage));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  EXPECT_EQ(r->body, "Aucun enregistrement.\n");
  serveur.Arrete();
  serveur.FixeEnregistrements("");
  ASSERT_TRUE(serveur.Demarre());
  port = serveur.Port();
  r = Get(Avec(plage));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  EXPECT_EQ(r->body, "Aucun enregistrement.\n");
}

// La liste des marches dit le poste de chacune, en JSON échappé ; rien pour une marche sans poste.
TEST_F(SalleCsv, LaListeDesMarchesDitLeurPoste) {
  {
    enregistrement::TReglages r;
    r.chemin = Base();
    enregistrement::TEnregistreurSalle e(r);
    e.Decris({"salle \"A\"\\2", 1, Voies({{TGenre::EA, 0, "a", "x"}}), enregistrement::Instant(kT0)});
    e.Ajoute(Releve("salle \"A\"\\2", 1, 1, kT0));
    e.Vide();
  }
  const httplib::Result r = Get(Avec("/api/marches"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_NE(r->body.find(",\"etat\":\"finie\",\"poste\":\"salle \\\"A\\\"\\\\2\"}"), std::string::npos) << r->body;
  const httplib::Result une = Get(Avec("/api/marches/1"));
  ASSERT_TRUE(une);
  EXPECT_NE(une->body.find(",\"poste\":\"salle \\\"A\\\"\\\\2\",\"voies\":"), std::string::npos) << une->body;
}

// Un fichier de la version 3 (tests/enregistrement/marches-v3.sqlite) : lu tel quel, sans poste ;
// le tableau de la salle n'y a aucune colonne.
TEST_F(SalleCsv, UnFichierDeLaVersion3SeLitTelQuel) {
  std::ifstream f(std::string(LUMO_DOSSIER_SOURCES) + "/tests/enregistrement/marches-v3.sqlite", std::ios::binary);
  dossier.Ecrit("salle.sqlite", std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()));
  const httplib::Result liste = Get(Avec("/api/marches"));
  ASSERT_TRUE(liste);
  EXPECT_EQ(liste->status, 200);
  EXPECT_NE(liste->body.find("\"detail\":\"second\",\"tics\":5,\"etat\":\"finie\"}"), std::string::npos)
      << liste->body;
  EXPECT_EQ(liste->body.find("poste"), std::string::npos);
  const httplib::Result tableau = Get(Avec("/api/marches/1/historique.csv"));
  ASSERT_TRUE(tableau);
  EXPECT_EQ(std::count(tableau->body.begin(), tableau->body.end(), '\n'), 21);
  const httplib::Result salle = Get(Avec("/api/salle.csv?de=" + std::to_string(kT0) + "&a=" + std::to_string(kT0)));
  ASSERT_TRUE(salle);
  EXPECT_EQ(salle->status, 200);
  EXPECT_EQ(salle->body, "\xEF\xBB\xBF" "Heure;Secondes\r\n" + Heure(kT0) + ";0,000\r\n");
  enregistrement::TBase base(Base(), enregistrement::TBase::TMode::LectureSeule);
  EXPECT_EQ(enregistrement::VersionFichier(base), 3) << "lu sans être monté";
}

}  // namespace
