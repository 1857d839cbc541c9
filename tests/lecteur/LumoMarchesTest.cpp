// lumo-marches, le vrai programme, sur un fichier écrit par le vrai enregistreur : son tableau
// est octet pour octet celui que la page sert (vrai serveur, HTTP), même pendant que la marche
// s'écrit ; ses bornes choisissent les bons tics ; sa liste est celle de /api/marches ; ses
// erreurs ont leur statut et ne touchent pas au fichier.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/HeureIso.h"
#include "enregistrement/Enregistreur.h"
#include "enregistrement/Lecture.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"
#include "support/DossierTemporaire.h"
#include "support/Lancement.h"
#include "support/LectureJson.h"
#include "web/BancWeb.h"
#include "web/Marches.h"

namespace {

using common::TGenre;

// 2025-05-20T12:00:00Z, en µs.
constexpr int64_t kDebut = 1'747'742'400'000'000;

std::string Heure(int64_t microsecondes) { return common::HeureIso(enregistrement::Instant(microsecondes)); }

// La même heure dans un autre fuseau (décalage en minutes), écrite à la main.
std::string HeureDecalee(int64_t microsecondes, int minutes) {
  using namespace std::chrono;
  const sys_time<microseconds> t{microseconds(microsecondes + int64_t{minutes} * 60'000'000)};
  const auto jour = floor<days>(t);
  const year_month_day d{jour};
  const hh_mm_ss h{floor<milliseconds>(t - jour)};
  char texte[48];
  std::snprintf(texte, sizeof texte, "%04d-%02u-%02uT%02d:%02d:%02d.%03d%c%02d:%02d", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()), static_cast<int>(h.hours().count()),
                static_cast<int>(h.minutes().count()), static_cast<int>(h.seconds().count()),
                static_cast<int>(h.subseconds().count()), minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                std::abs(minutes) % 60);
  return texte;
}

// Le tableau coupé en lignes, chacune avec son CR LF.
std::vector<std::string> Lignes(const std::string& tableau) {
  std::vector<std::string> lignes;
  for (std::size_t debut = 0; debut < tableau.size();) {
    const std::size_t fin = tableau.find("\r\n", debut);
    const std::size_t bout = fin == std::string::npos ? tableau.size() : fin + 2;
    lignes.push_back(tableau.substr(debut, bout - debut));
    debut = bout;
  }
  return lignes;
}

std::vector<std::string> Champs(const std::string& ligne) {
  std::vector<std::string> champs;
  std::size_t debut = 0;
  for (std::size_t tab; (tab = ligne.find('\t', debut)) != std::string::npos; debut = tab + 1)
    champs.push_back(ligne.substr(debut, tab - debut));
  champs.push_back(ligne.substr(debut));
  return champs;
}

class LumoMarches : public essais::BancWeb {
 protected:
  void SetUp() override {
    BancWeb::SetUp();
    serveur.Arrete();
    serveur.FixeEnregistrements(Fichier());
    ASSERT_TRUE(serveur.Demarre());
    port = serveur.Port();
    enregistrement::TReglages reglages;
    reglages.chemin = Fichier();
    enregistrement_ = std::make_unique<enregistrement::TEnregistreur>(reglages);
  }
  void TearDown() override {
    Detache();
    enregistrement_.reset();
  }

  std::string Fichier() const { return dossier.Chemin("enregistrements.sqlite"); }
  // Le panneau écrit chaque tic dans l'enregistreur, comme dans le programme.
  void Attache() {
    auto* e = enregistrement_.get();
    panneau.ObserveVoies([e](const releve::TDescriptionVoies& d) { e->Decris(d); }, e);
    panneau.ObserveReleves([e](const releve::TReleve& r) { e->Ajoute(r); }, e);
  }
  void Detache() {
    panneau.ObserveVoies({}, enregistrement_.get());
    panneau.ObserveReleves({}, enregistrement_.get());
  }
  // Le tableau que la page télécharge.
  std::string Page(int64_t marche) const {
    const httplib::Result r = Get(Avec("/api/marches/" + std::to_string(marche) + "/historique.csv"));
    EXPECT_TRUE(r && r->status == 200);
    return r ? r->body : std::string();
  }
  static support::TLancement Marches(const std::vector<std::string>& arguments) {
    return support::Lance(LUMO_MARCHES, arguments);
  }
  // Une marche de tics aux instants et aux secondes choisis : tic k à kDebut + k × 200 ms
  // + 123 µs, k × 0,2 s + 0,4 ms depuis le début (la cellule montre k × 0,2).
  void EcritMarche(uint64_t chargement, int tics) {
    releve::TDescriptionVoies d;
    d.chargement = chargement;
    d.detail = "Banc";
    d.pilote = "/opt/pilotes/banc\t" + std::to_string(chargement) + ".so";
    d.voies = {{TGenre::EA, 0, "température", "x"}, {TGenre::SA, 1, "chauffe;1", ""}, {TGenre::EB, 2, "porte", ""}};
    enregistrement_->Decris(d);
    AjouteTics(0, tics);
  }
  // Les tics k de debut à fin (exclue) de la marche en cours.
  void AjouteTics(int debut, int fin) {
    for (int k = debut; k < fin; ++k) {
      releve::TReleve r;
      r.instant = enregistrement::Instant(Instant(k));
      r.secondes = k * 0.2 + 0.0004;
      r.NoteEA(0, k * 0.5, k);
      r.NoteSA(1, k % 7);
      r.NoteEB(2, k % 2);
      enregistrement_->Ajoute(r);
    }
    enregistrement_->Vide();
  }
  static int64_t Instant(int k) { return kDebut + int64_t{k} * 200'000 + 123; }

  support::DossierTemporaire dossier;
  std::unique_ptr<enregistrement::TEnregistreur> enregistrement_;
};

TEST_F(LumoMarches, TableauDeLaPageEtListeDesMarches) {
  Attache();
  enregistreur.Voies(TGenre::EB, 2);
  Charge("enregistreur");
  fenetre.RepondTexte("x*2");
  panneau.valeurEADblClick(0);
  for (int tic = 0; tic < 30; ++tic) {
    enregistreur.Valeur(TGenre::EA, 0, tic * 0.37);
    enregistreur.Valeur(TGenre::EB, 1, tic % 2);
    Tic();
  }
  Charge("enregistreur");  // finit la première marche, en commence une autre
  for (int tic = 0; tic < 5; ++tic) Tic();
  enregistrement_->Vide();

  for (const int64_t marche : {1, 2}) {
    const support::TLancement r = Marches({"csv", Fichier(), std::to_string(marche)});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.erreurs, "");
    const std::string page = Page(marche);
    EXPECT_EQ(Lignes(page).size(), marche == 1 ? 31u : 6u);
    EXPECT_EQ(r.sortie, page) << "marche " << marche;
  }

  // La liste : les marches de /api/marches, dans le même ordre, avec les mêmes champs.
  const support::TLancement liste = Marches({"liste", Fichier()});
  EXPECT_EQ(liste.statut, 0) << liste.erreurs;
  const httplib::Result api = Get(Avec("/api/marches"));
  ASSERT_TRUE(api);
  const std::optional<support::TJson> json = support::LitJson(api->body);
  ASSERT_TRUE(json) << api->body;
  const support::TJson::TTableau& marches = (*json)["marches"].Tableau();
  ASSERT_EQ(marches.size(), 2u);
  ASSERT_FALSE(liste.sortie.empty());
  ASSERT_EQ(liste.sortie.back(), '\n');
  std::vector<std::string> lignes;
  for (std::size_t debut = 0, fin; (fin = liste.sortie.find('\n', debut)) != std::string::npos; debut = fin + 1)
    lignes.push_back(liste.sortie.substr(debut, fin - debut));
  ASSERT_EQ(lignes.size(), 3u) << liste.sortie;
  EXPECT_EQ(lignes[0], "id\tdebut\tfin\tetat\ttics\tpilote");
  for (std::size_t k = 0; k < marches.size(); ++k) {
    const support::TJson& m = marches[k];
    const std::vector<std::string> attendus = {
        std::to_string(static_cast<int64_t>(m["id"].Nombre())), m["debut"].Texte(),
        m["fin"].Nul() ? "" : m["fin"].Texte(), m["etat"].Texte(),
        std::to_string(static_cast<int64_t>(m["tics"].Nombre())), m["pilote"].Texte()};
    EXPECT_EQ(Champs(lignes[k + 1]), attendus) << lignes[k + 1];
  }
  EXPECT_EQ(Champs(lignes[1])[0], "2");
  EXPECT_EQ(Champs(lignes[1])[3], "en cours");
  EXPECT_EQ(Champs(lignes[2])[3], "finie");
  EXPECT_EQ(Champs(lignes[2])[4], "30");
  EXPECT_EQ(Champs(lignes[1])[5], support::CheminPilote("enregistreur"));
}

// Pendant que le fil d'écriture ajoute des tics : chaque lecture est un tableau entier, arrêté
// au dernier tic présent à son départ, et la borne a garde exactement les tics déjà écrits.
TEST_F(LumoMarches, PendantQueLaMarcheSEcrit) {
  Attache();
  Charge("enregistreur");
  for (int tic = 0; tic < 100; ++tic) Tic();
  enregistrement_->Vide();
  enregistrement::TLecture lecture(Fichier());
  int64_t premier = 0, dernier = 0;
  // Plus d'un morceau de tableau (512 tics), et au moins deux millisecondes d'écart.
  while (lecture.Marche(1)->tics < 600 || dernier / 1000 < premier / 1000 + 2) {
    for (int tic = 0; tic < 100; ++tic) Tic();
    enregistrement_->Vide();
    ASSERT_TRUE(lecture.Bornes(1, premier, dernier));
  }
  // Chaque tic de cette milliseconde et des précédentes est déjà écrit.
  const int64_t borne = (dernier / 1000 - 1) * 1000;

  std::atomic<bool> arret{false};
  std::atomic<int> lots{0};
  std::thread ecrivain([&] {
    while (!arret) {
      for (int tic = 0; tic < 20; ++tic) Tic();
      enregistrement_->Vide();
      lots.fetch_add(1);
      lots.notify_all();
    }
  });
  const support::TLancement borne_ = Marches({"csv", Fichier(), "1", "--a", Heure(borne)});
  const support::TLancement entier = Marches({"csv", Fichier(), "1"});
  const std::string pagePendant = Page(1);
  // Encore un lot écrit après ces lectures : le fichier a grandi sous elles.
  const int vus = lots.load();
  lots.wait(vus);
  lots.wait(vus + 1);
  arret = true;
  ecrivain.join();
  enregistrement_->Vide();
  const std::string page = Page(1);
  const std::vector<std::string> lignes = Lignes(page);

  EXPECT_EQ(borne_.statut, 0) << borne_.erreurs;
  EXPECT_EQ(entier.statut, 0) << entier.erreurs;
  for (const std::string* lu : {&entier.sortie, &pagePendant}) {
    ASSERT_GE(lu->size(), 2u);
    EXPECT_EQ(lu->substr(lu->size() - 2), "\r\n") << "dernière ligne entière";
    EXPECT_EQ(page.compare(0, lu->size(), *lu), 0) << "un début du tableau final";
    EXPECT_LT(lu->size(), page.size()) << "la lecture s'est arrêtée pendant que la marche grandissait";
    EXPECT_GE(Lignes(*lu).size(), 601u);
  }
  // Les tics jusqu'à la borne : leur nombre lu dans la base, leurs lignes prises dans la page.
  int64_t gardes = 0;
  lecture.Parcourt(1, [&](int64_t, const releve::TReleve& r) {
    if (enregistrement::Microsecondes(r.instant) / 1000 > borne / 1000) return false;
    ++gardes;
    return true;
  });
  ASSERT_GT(gardes, 0);
  std::string attendu;
  for (int64_t k = 0; k <= gardes; ++k) attendu += lignes[static_cast<std::size_t>(k)];
  EXPECT_EQ(borne_.sortie, attendu);
}

// Le tableau s'arrête au dernier tic présent à sa construction, même si la marche grandit
// entre deux morceaux ; ses bornes n'y changent rien.
TEST_F(LumoMarches, LeTableauSArreteAuDernierTicPresentASonDepart) {
  EcritMarche(1, 600);
  tableaux::TTableauMarche tableau(Fichier(), 1), borne(Fichier(), 1, {}, *tableaux::LitBorne("2025-05-20T13:00Z"));
  std::string lu = tableau.Morceau().value_or(""), luBorne = borne.Morceau().value_or("");
  ASSERT_EQ(Lignes(lu).size(), 513u) << "l'entête et un premier morceau";
  AjouteTics(600, 700);
  while (const std::optional<std::string> m = tableau.Morceau()) lu += *m;
  while (const std::optional<std::string> m = borne.Morceau()) luBorne += *m;
  const std::vector<std::string> lignes = Lignes(Page(1));
  ASSERT_EQ(lignes.size(), 701u);
  std::string attendu;
  for (std::size_t k = 0; k <= 600; ++k) attendu += lignes[k];
  EXPECT_EQ(lu, attendu);
  EXPECT_EQ(luBorne, attendu);
  EXPECT_FALSE(tableau.Coupe());
}

// Les bornes, écrites comme dans le tableau, choisissent les tics dont la cellule est dans ce
// qu'elles couvrent ; premier > dernier : aucun.
TEST_F(LumoMarches, LesBornesChoisissentLesTics) {
  constexpr int kTics = 1200;
  EcritMarche(1, kTics);
  const std::vector<std::string> lignes = Lignes(Page(1));
  ASSERT_EQ(lignes.size(), kTics + 1u);
  const std::string sansDecalage = Heure(Instant(4)).substr(0, Heure(Instant(4)).size() - 6);
  const std::string entre = Heure(kDebut + 300'000);  // entre les tics 1 et 2
  struct TCas {
    std::string de, a;
    int premier, dernier;
  };
  const TCas cas[] = {
      {"", "", 0, kTics - 1},
      {Heure(Instant(3)), "", 3, kTics - 1},
      {"", Heure(Instant(3)), 0, 3},
      {Heure(Instant(510)), Heure(Instant(1030)), 510, 1030},  // à travers les morceaux
      {entre, "", 2, kTics - 1},
      {"", entre, 0, 1},
      {"2025-05-20T12:00:01Z", "2025-05-20T12:00:01Z", 5, 9},  // toute la seconde
      {"", "2025-05-20 12:00Z", 0, 299},                       // toute la minute
      {sansDecalage, "", 4, kTics - 1},                        // heure locale
      {HeureDecalee(Instant(4), 330), HeureDecalee(Instant(6), -300), 4, 6},
      {"0,4", "", 2, kTics - 1},
      {"", "0,4", 0, 2},
      {"", "0.400", 0, 2},
      {"0,5", "1,2", 3, 6},
      {"1", "1", 5, 9},
      {"102,4", "", 512, kTics - 1},
      {Heure(Instant(2)), "1,2", 2, 6},
      {"2025-05-20T11:00Z", "2025-05-20T14:00:00+00:00", 0, kTics - 1},  // autour de la marche
      {"2025-05-20T13:00:00Z", "", 1, 0},                                 // après la fin
      {"", "2025-05-20T11:59:59.999Z", 1, 0},                             // avant le début
      {"300", "", 1, 0},
      {Heure(Instant(10)), Heure(Instant(5)), 1, 0},
  };
  for (const TCas& c : cas) {
    std::vector<std::string> arguments = {"csv", Fichier(), "1"};
    if (!c.de.empty()) arguments.insert(arguments.end(), {"--de", c.de});
    if (!c.a.empty()) arguments.insert(arguments.end(), {"--a=" + c.a});
    const support::TLancement r = Marches(arguments);
    std::string attendu = lignes[0];
    for (int k = c.premier; k <= c.dernier; ++k) attendu += lignes[static_cast<std::size_t>(k) + 1];
    EXPECT_EQ(r.statut, 0) << c.de << " " << c.a << " : " << r.erreurs;
    EXPECT_EQ(r.sortie, attendu) << "--de " << c.de << " --a " << c.a;
    // Les mêmes bornes dans l'adresse du tableau de la page.
    auto encode = [](const std::string& texte) {
      std::string code;
      for (const char ch : texte) code += ch == '+' ? "%2B" : ch == ' ' ? "%20" : std::string(1, ch);
      return code;
    };
    std::string route = "/api/marches/1/historique.csv?";
    if (!c.de.empty()) route += "de=" + encode(c.de) + "&";
    if (!c.a.empty()) route += "a=" + encode(c.a);
    const httplib::Result page = Get(Avec(route));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, attendu) << route;
  }
  const httplib::Result illisible = Get(Avec("/api/marches/1/historique.csv?de=demain"));
  ASSERT_TRUE(illisible);
  EXPECT_EQ(illisible->status, 400);
}

// Chaque erreur a son statut et son message sur la sortie d'erreur, rien sur la sortie ; le
// fichier lu reste octet pour octet ce qu'il était, un fichier absent n'est pas créé.
TEST_F(LumoMarches, ErreursEtFichiersIntacts) {
  EcritMarche(1, 3);
  enregistrement_.reset();  // plus d'écriture : le fichier ne change plus que par le lecteur
  const std::string recent = dossier.Chemin("recent.sqlite"), absent = dossier.Chemin("absent.sqlite");
  {
    enregistrement::TBase base(recent, enregistrement::TBase::TMode::Ecriture);
    base.Execute("CREATE TABLE marches (id INTEGER PRIMARY KEY, futur BLOB); INSERT INTO marches VALUES (1, x'00')");
    base.Execute("PRAGMA user_version = " + std::to_string(enregistrement::kVersionSchema + 1));
  }
  const std::string octets = dossier.Lit("enregistrements.sqlite"), octetsRecent = dossier.Lit("recent.sqlite");
  const std::string f = Fichier();
  struct TCas {
    std::vector<std::string> arguments;
    int statut;
    std::string message;  // début de la sortie d'erreur
  };
  const TCas cas[] = {
      {{"liste", f}, 0, ""},
      {{"csv", f, "1", "--de", "0,2"}, 0, ""},
      {{}, 2, "lumo-marches : commande manquante\nUsage : "},
      {{"liste"}, 2, "lumo-marches : FICHIER manquant\n"},
      {{"liste", f, "1"}, 2, "lumo-marches : argument de trop : 1\n"},
      {{"lire", f}, 2, "lumo-marches : commande inconnue : lire\n"},
      {{"csv", f}, 2, "lumo-marches : FICHIER ou ID manquant\n"},
      {{"csv", f, "un"}, 2, "lumo-marches : numéro de marche invalide : un\n"},
      {{"csv", f, "1", "--de"}, 2, "lumo-marches : --de sans valeur\n"},
      {{"csv", f, "1", "--a", "demain"}, 2, "lumo-marches : --a : « demain » n'est ni une heure"},
      {{"csv", f, "1", "--de", "2025-02-30T10:00"}, 2, "lumo-marches : --de : « 2025-02-30T10:00 »"},
      {{"csv", f, "1", "--de", "0,2", "--de", "0,4"}, 2, "lumo-marches : --de donnée deux fois\n"},
      {{"csv", f, "1", "--jusqu-a", "3"}, 2, "lumo-marches : option inconnue : --jusqu-a\n"},
      {{"liste", f, "--de", "1"}, 2, "lumo-marches : --de et --a ne valent que pour csv\n"},
      {{"csv", f, "2"}, 1, "lumo-marches : marche 2 introuvable dans " + f + "\n"},
      {{"liste", absent}, 1, "lumo-marches : " + absent + " : fichier introuvable, ou impossible à ouvrir\n"},
      {{"csv", absent, "1"}, 1, "lumo-marches : " + absent + " : fichier introuvable"},
      {{"liste", recent}, 1,
       "lumo-marches : " + recent + " : fichier écrit par une version plus récente de Lumo (version " +
           std::to_string(enregistrement::kVersionSchema + 1) + ", celle-ci lit jusqu'à la " +
           std::to_string(enregistrement::kVersionSchema) + ")\n"},
      {{"csv", recent, "1"}, 1, "lumo-marches : " + recent + " : fichier écrit par une version plus récente"},
  };
  for (const TCas& c : cas) {
    support::TLancement r = Marches(c.arguments);
#if defined(_WIN32)
    // Sous Windows, la sortie d'erreur (en mode texte) finit ses lignes par CR LF.
    std::erase(r.erreurs, '\r');
#endif
    std::string ligne;
    for (const std::string& a : c.arguments) ligne += a + " ";
    EXPECT_EQ(r.statut, c.statut) << ligne << r.erreurs;
    if (c.statut == 0) {
      EXPECT_EQ(r.erreurs, "") << ligne;
      EXPECT_FALSE(r.sortie.empty()) << ligne;
    } else {
      EXPECT_EQ(r.sortie, "") << ligne;
      EXPECT_EQ(r.erreurs.compare(0, c.message.size(), c.message), 0) << ligne << "\n" << r.erreurs;
    }
    EXPECT_EQ(dossier.Lit("enregistrements.sqlite"), octets) << ligne;
    EXPECT_EQ(dossier.Lit("recent.sqlite"), octetsRecent) << ligne;
    for (const char* nom : {"absent.sqlite", "absent.sqlite-wal", "absent.sqlite-shm", "recent.sqlite-wal"})
      EXPECT_FALSE(dossier.Existe(nom)) << nom << " après " << ligne;
  }
}

}  // namespace
