// /api/historique.csv : ce qu'un tableur français ouvre tel quel, les valeurs que la fenêtre a
// montrées à chaque tic, les cellules vides des voies non scrutées, un nom hostile.
#include "BancWeb.h"
#include "common/Textes.h"
#include "tableaux/Telechargement.h"

namespace essais {
namespace {

using Tableau = BancWeb;
using common::TGenre;

// Lignes (sans CR LF) et cellules, « ; » hors guillemets.
std::vector<std::vector<std::string>> Cellules(const std::string& csv) {
  // There is at least one line with one cell from the start, so `lignes.back().back()` can be
  // written to at once. Empty text gives one line holding one empty cell.
  std::vector<std::vector<std::string>> lignes(1, std::vector<std::string>(1));
  bool entre = false;
  for (std::size_t k = 0; k < csv.size(); ++k) {
    const char c = csv[k];
    if (entre) {
      // Between quotes, a doubled quote stands for one quote character. The second is skipped so
      // that it does not close the cell: `"a""b"` reads as `a"b`.
      if (c == '"' && k + 1 < csv.size() && csv[k + 1] == '"') {
        lignes.back().back() += '"';
        ++k;
      } else if (c == '"') {
        entre = false;
      } else {
        lignes.back().back() += c;
      }
    } else if (c == '"') {
      entre = true;
    } else if (c == ';') {
      lignes.back().emplace_back();
    } else if (c == '\r' && k + 1 < csv.size() && csv[k + 1] == '\n') {
      // The LF is consumed with its CR. A new line is opened only if text follows, so "a\r\nb\r\n"
      // gives two lines, not a third empty one.
      ++k;
      if (k + 1 < csv.size()) lignes.emplace_back(1);
    } else {
      lignes.back().back() += c;
    }
  }
  return lignes;
}

// Every point becomes a comma, as in "1.500" to "1,500", so that the text shown by the window can
// be compared with the cell of the table.
std::string Virgule(std::string texte) {
  for (char& c : texte)
    if (c == '.') c = ',';
  return texte;
}

TEST_F(Tableau, UneLigneParTicAvecLesValeursQueLaFenetreAMontrees) {
  Charge("simulateur");
  fenetre.RepondTexte("x*1000");
  panneau.valeurEADblClick(0);
  fenetre.Tape(0, "12");
  fenetre.Tape(1, "-5");
  constexpr int kTics = 30;
  std::vector<std::vector<std::string>> affiches;
  std::vector<support::TEtatFenetre> etats;
  for (int k = 0; k < kTics; ++k) {
    // The texts and the window state are both taken right after tic k, so index k in the two
    // vectors matches line k + 1 of the table, after the headings.
    affiches.push_back(Tic());
    etats.push_back(fenetre.etat);
  }

  const httplib::Result r = Get(Avec("/api/historique.csv"));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  EXPECT_EQ(r->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  EXPECT_TRUE(r->get_header_value("Content-Disposition").starts_with("attachment; filename=\"lumo-historique-"));
  EXPECT_TRUE(r->get_header_value("Content-Disposition").ends_with(".csv\""));
  const std::string& csv = r->body;
  ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF")) << "marque d'ordre des octets";
  EXPECT_TRUE(csv.ends_with("\r\n"));
  // Every LF must follow a CR. Reading `p - 1` stays in range because the body has just been
  // checked to begin with the three bytes of the mark, and `++p` moves past the LF found so that
  // the search advances.
  for (std::size_t p = 0; (p = csv.find('\n', p)) != std::string::npos; ++p) ASSERT_EQ(csv[p - 1], '\r');

  // The three bytes of the mark are dropped first, otherwise they would stick to the first heading
  // and "Heure" would not match.
  const auto lignes = Cellules(csv.substr(3));
  ASSERT_EQ(lignes.size(), static_cast<std::size_t>(kTics) + 1);
  const std::vector<std::string> titres = {
      "Heure", "Secondes", "EA0 Sinus (V)", "EA1 Rampe (V)", "EA2 Bruit (V)", "EA3 Four (°C)", "EA4 Retour SA0",
      "SA0 Consigne 0", "SA1 Consigne 1", "EB0 Retour R0", "EB1 Retour R1", "EB2 Horloge", "EB3 Sinus > 0",
      "EB4 Four > 30 °C", "SB0 Relais 0", "SB1 Relais 1", "SB2 Chauffage", "SB3 Voyant"};
  EXPECT_EQ(lignes[0], titres);
  for (int k = 0; k < kTics; ++k) {
    SCOPED_TRACE("tic " + std::to_string(k));
    const std::vector<std::string>& l = lignes[static_cast<std::size_t>(k) + 1];
    // The width is checked before any cell is indexed. The columns are two for time, then EA at 2
    // to 6, SA at 7 and 8, EB at 9 to 13 and SB at 14 to 17, which makes 18.
    ASSERT_EQ(l.size(), titres.size());
    EXPECT_EQ(l[0].size(), 29u) << l[0];  // 2025-05-20T14:03:01.200+02:00
    EXPECT_NE(l[1].find(','), std::string::npos) << "secondes à virgule : " << l[1];
    // The cell must carry the very text shown at that tic, with only its decimal separator
    // changed, so a rounding of its own in the table would fail here.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(l[2 + i], Virgule(affiches[k][i])) << "EA" << i;
    EXPECT_EQ(l[7], "12");
    EXPECT_EQ(l[8], "-5");
    for (int i = 0; i < 5; ++i) {
      const bool vert = etats[k].voies[static_cast<int>(TGenre::EB)][i].couleur == common::TCouleur::Lime;
      // Both sides are booleans, so the check works both ways: a lit voice must read "1", and an
      // unlit one must read something else.
      EXPECT_EQ(l[9 + i] == "1", vert) << "EB" << i;
    }
    for (int i = 0; i < 4; ++i) {
      const bool vert = etats[k].voies[static_cast<int>(TGenre::SB)][i].couleur == common::TCouleur::Lime;
      EXPECT_EQ(l[14 + i] == "1", vert) << "SB" << i;
    }
  }
}

TEST_F(Tableau, NomsHostilesCitesEtVoiesNonScruteesVides) {
  enregistreur.Voies(TGenre::EA, 3);
  enregistreur.Voies(TGenre::SA, 0);
  enregistreur.Voies(TGenre::EB, 0);
  enregistreur.Voies(TGenre::SB, 0);
  // The three names each try one danger of the format: the separator, the quote, then line breaks
  // with a control character.
  enregistreur.Nom(TGenre::EA, 0, "a;b");
  enregistreur.Nom(TGenre::EA, 1, "dit \"oui\"");
  enregistreur.Nom(TGenre::EA, 2, "deux\r\nlignes\x01");
  Charge("enregistreur");
  Tic();
  // Un pilote sans lecture laisse ses entrées non scrutées : « partiel » garde les mêmes places.
  Charge("partiel");
  Tic();
  const httplib::Result r = Get(Avec("/api/historique.csv"));
  ASSERT_TRUE(r);
  const auto lignes = Cellules(r->body.substr(3));
  // One tic was already played under "enregistreur", yet only two lines are expected: the headings
  // and the single tic that followed the loading of "partiel".
  ASSERT_EQ(lignes.size(), 2u) << "une nouvelle marche repart d'un tableau vide";
  EXPECT_EQ(lignes[0][2], "EA0 tension");
  EXPECT_EQ(lignes[1][2], "") << "pas de stdead : rien de scruté";
  EXPECT_NE(lignes[1][lignes[1].size() - 1], "");

  Charge("enregistreur");
  Tic();
  const std::string csv = Get(Avec("/api/historique.csv"))->body;
  const std::string entete = csv.substr(3, csv.find("\r\n") - 3);
  // A separator or a quote puts the cell between quotes, with inner quotes doubled. In the third
  // name CR, LF and \x01 each become one space, hence the double space and the trailing one, and
  // no quotes are needed.
  EXPECT_EQ(entete, "Heure;Secondes;\"EA0 a;b\";\"EA1 dit \"\"oui\"\"\";EA2 deux  lignes ");
  const auto relu = Cellules(csv.substr(3));
  ASSERT_EQ(relu.size(), 2u);
  EXPECT_EQ(relu[0], (std::vector<std::string>{"Heure", "Secondes", "EA0 a;b", "EA1 dit \"oui\"", "EA2 deux  lignes "}));
  EXPECT_EQ(relu[1][2], "0,500");
}

TEST(Telechargement, LeTableauSArreteALaFinDemandeeAUneAutreMarcheOuQuandLAnneauLaDepasse) {
  const releve::TDescriptionVoies voies{1, "banc", {{TGenre::EA, 0, "mesure", "x"}}, {}};
  releve::TReleve releve;
  releve.NoteEA(0, 1.5);
  struct Cas {
    const char* cas;
    // A function pointer is enough because the lambdas capture nothing: the history and the
    // reading reach them as arguments.
    void (*pendant)(historique::THistorique&, const releve::TReleve&);  // après la demande
    std::size_t lignes;  // lignes de relevés écrites
  };
  const Cas cas[] = {
      {"rien ne change", [](historique::THistorique&, const releve::TReleve&) {}, 3},
      {"des tics arrivent", [](historique::THistorique& h, const releve::TReleve& r) { h.Ajoute(r); }, 3},
      {"une autre marche", [](historique::THistorique& h, const releve::TReleve&) {
         h.Decris({2, "autre", {}, {}});
       }, 0},
      {"l'anneau dépasse la fin", [](historique::THistorique& h, const releve::TReleve& r) {
         for (int k = 0; k < 10; ++k) h.Ajoute(r);
       }, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.cas);
    // Each case gets its own history, so the readings added or the description changed by one case
    // cannot alter the next.
    historique::THistorique h(4);
    h.Decris(voies);
    for (int k = 0; k < 3; ++k) h.Ajoute(releve);
    // The download is created after three readings and before `pendant` acts. A fourth reading
    // added afterwards must therefore not be written, which is why the second case still expects
    // 3.
    tableaux::TTelechargement t(h);
    c.pendant(h, releve);
    std::string tableau;
    int morceaux = 0;
    // The pieces are joined before being parsed, so the test does not depend on where the table is
    // cut. An empty optional ends the loop, and the bound of 10 turns an endless table into a
    // failure.
    while (const std::optional<std::string> m = t.Morceau()) {
      tableau += *m;
      ASSERT_LT(++morceaux, 10) << "le tableau ne finit pas";
    }
    const auto lignes = Cellules(tableau.substr(3));
    // The headings count for one line even when no reading is written: the last two cases expect a
    // table of exactly one line.
    ASSERT_EQ(lignes.size(), c.lignes + 1);
    EXPECT_EQ(lignes[0], (std::vector<std::string>{"Heure", "Secondes", "EA0 mesure"}));
    for (std::size_t k = 1; k < lignes.size(); ++k) EXPECT_EQ(lignes[k][2], "1,500");
  }
}

}  // namespace
}  // namespace essais
