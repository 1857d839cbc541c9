// Disposition proportionnelle, calculée hors de toute fenêtre : propriétés vérifiées à plusieurs
// tailles et ppp (tout dans la fenêtre et dans sa page, ordre, rien ne se chevauche, mise à
// l'échelle), et chiffres de départ de quelques contrôles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "fenetre/Description.h"
#include "fenetre/Disposition.h"

using fenetre::AEchelle;
using fenetre::Dispose;
using fenetre::TDisposition;
using fenetre::TPlace;

namespace {

struct TCas {
  const char* nom;
  int W, H, ppp;
  bool tient;  // assez grande pour contenir ses contrôles
};

const TCas kCas[] = {
    {"minuscule", 10, 20, 96, false},
    {"depart", 641, 385, 96, true},
    {"depart_120ppp", 801, 481, 120, true},
    {"depart_144ppp", 962, 578, 144, true},
    {"depart_192ppp", 1282, 770, 192, true},
    {"impaire_723x457", 723, 457, 96, true},
    {"800x600", 800, 600, 96, true},
    {"impaire_1001x667", 1001, 667, 96, true},
    {"1920x1080", 1920, 1080, 96, true},
    {"impaire_1921x1081_144ppp", 1921, 1081, 144, true},
};

struct TNommee {
  std::string nom;
  TPlace place;
};

// Les contrôles de la colonne, de haut en bas.
std::vector<TNommee> Colonne(const TDisposition& d) {
  return {{"choixpilote", d.choixpilote},
          {"reglages", d.reglages},
          {"boutonfichiers", d.boutonfichiers},
          {"Label1", d.Label1},
          {"SpinEdit1", d.SpinEdit1}};
}

// Les rangées de chaque page, nommées.
template <std::size_t N>
void Ajoute(std::vector<TNommee>& v, const char* famille, const std::array<TPlace, N>& places) {
  for (std::size_t k = 0; k < N; ++k) v.push_back({famille + std::to_string(k), places[k]});
}

std::vector<TNommee> SurLesPages(const TDisposition& d) {
  std::vector<TNommee> v;
  Ajoute(v, "valeursEA", d.valeursEA);
  Ajoute(v, "nomsEA", d.nomsEA);
  Ajoute(v, "editionsSA", d.editionsSA);
  Ajoute(v, "nomsSA", d.nomsSA);
  Ajoute(v, "etiquettesEB", d.etiquettesEB);
  Ajoute(v, "panneauxSB", d.panneauxSB);
  return v;
}

int Droite(const TPlace& p) { return p.gauche + std::max(p.largeur, 0); }
int Bas(const TPlace& p) { return p.haut + std::max(p.hauteur, 0); }

// Recouvrement de deux places de taille fixée, en pixels (0 : elles ne font que se toucher).
int Recouvrement(const TPlace& a, const TPlace& b) {
  const int x = std::min(Droite(a), Droite(b)) - std::max(a.gauche, b.gauche);
  const int y = std::min(Bas(a), Bas(b)) - std::max(a.haut, b.haut);
  return std::max(0, std::min(x, y));
}

class Disposition : public ::testing::TestWithParam<TCas> {};

TEST_P(Disposition, RienDeNegatifEtUnePoliceDAuMoinsUnPoint) {
  const TCas& c = GetParam();
  const TDisposition d = Dispose(c.W, c.H, c.ppp);
  EXPECT_GE(d.points, 1);
  EXPECT_GE(d.PW, 0);
  EXPECT_GE(d.PH, 0);
  std::vector<TNommee> tous = Colonne(d);
  for (TNommee& n : SurLesPages(d)) tous.push_back(n);
  tous.push_back({"pagecontrol1", d.pagecontrol1});
  for (const TNommee& n : tous) {
    SCOPED_TRACE(n.nom);
    EXPECT_GE(n.place.gauche, 0);
    EXPECT_GE(n.place.haut, 0);
    // -1 : longueur laissée au contrôle ; seule l'étiquette de la colonne garde sa largeur.
    EXPECT_GE(n.place.largeur, n.nom == "Label1" ? -1 : 0);
    EXPECT_GE(n.place.hauteur, -1);
  }
}

TEST_P(Disposition, ClasseurSurLesQuatreCinquiemesEtColonneALaSuite) {
  const TCas& c = GetParam();
  const TDisposition d = Dispose(c.W, c.H, c.ppp);
  EXPECT_EQ(d.pagecontrol1, (TPlace{0, 0, d.PW, d.PH}));
  // Quatre cinquièmes de la largeur, arrondis vers le bas ; la hauteur moins titre et bordures.
  EXPECT_LE(5 * d.PW, 4 * c.W);
  EXPECT_GT(5 * d.PW + 5, 4 * c.W);
  EXPECT_LT(d.PH, c.H);
  if (!c.tient) return;
  // Chaque contrôle de la colonne commence où le classeur finit et reste dans la fenêtre.
  for (const TNommee& n : Colonne(d)) {
    SCOPED_TRACE(n.nom);
    EXPECT_EQ(n.place.gauche, d.PW);
    EXPECT_LE(Droite(n.place), c.W);
    EXPECT_LE(Bas(n.place), d.PH);
  }
  // Les trois boutons ont la largeur de la colonne, non nulle.
  EXPECT_GT(d.choixpilote.largeur, 0);
  EXPECT_EQ(d.reglages.largeur, d.choixpilote.largeur);
  EXPECT_EQ(d.boutonfichiers.largeur, d.choixpilote.largeur);
}

TEST_P(Disposition, ColonneDeHautEnBasSansAutreRecouvrementQuUneBordure) {
  const TCas& c = GetParam();
  if (!c.tient) return;
  const std::vector<TNommee> colonne = Colonne(Dispose(c.W, c.H, c.ppp));
  // Deux boutons voisins partagent une bordure : un pixel à 96 ppp, à l'échelle.
  const int bordure = AEchelle(1, c.ppp);
  for (std::size_t k = 1; k < colonne.size(); ++k) {
    SCOPED_TRACE(colonne[k].nom);
    const TPlace& avant = colonne[k - 1].place;
    EXPECT_GT(colonne[k].place.haut, avant.haut);
    if (avant.hauteur >= 0) {
      EXPECT_GE(colonne[k].place.haut, Bas(avant) - bordure);
    }
  }
}

TEST_P(Disposition, RangeesDansLaPageEgalesEtDansLOrdre) {
  const TCas& c = GetParam();
  if (!c.tient) return;
  const TDisposition d = Dispose(c.W, c.H, c.ppp);
  for (const TNommee& n : SurLesPages(d)) {
    SCOPED_TRACE(n.nom);
    EXPECT_LE(Droite(n.place), d.PW);
    EXPECT_LT(n.place.haut, d.PH);
    EXPECT_LE(Bas(n.place), d.PH);
  }
  // Les rangées de toutes les pages sont alignées, de haut en bas, de hauteurs égales à un
  // pixel près ; les étiquettes EB et les panneaux SB remplissent leur rangée sans déborder.
  const auto& rangees = d.panneauxSB;
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const int haut = rangees[k].haut;
    EXPECT_EQ(d.valeursEA[k].haut, haut);
    EXPECT_EQ(d.nomsEA[k].haut, haut);
    EXPECT_EQ(d.etiquettesEB[k].haut, haut);
    if (k < 4) {
      EXPECT_EQ(d.editionsSA[k].haut, haut);
      EXPECT_EQ(d.nomsSA[k].haut, haut);
    }
    EXPECT_EQ(d.etiquettesEB[k].hauteur, rangees[k].hauteur);
    if (k == 0) continue;
    const int pas = haut - rangees[k - 1].haut;
    EXPECT_GT(pas, 0);
    EXPECT_LE(std::abs(pas - (rangees[1].haut - rangees[0].haut)), 1);
    EXPECT_LE(Bas(rangees[k - 1]), haut);
    EXPECT_GE(rangees[k - 1].hauteur, pas - 1);
  }
  // Aucune étiquette EB, aucun panneau SB n'en recouvre un autre.
  for (const auto* page : {&d.etiquettesEB, &d.panneauxSB})
    for (int i = 0; i < 8; ++i)
      for (int j = i + 1; j < 8; ++j)
        EXPECT_EQ(Recouvrement((*page)[i], (*page)[j]), 0) << i << " / " << j;
}

TEST_P(Disposition, DeGaucheADroiteValeurPuisNomAuMilieuDeLaPage) {
  const TCas& c = GetParam();
  if (!c.tient) return;
  const TDisposition d = Dispose(c.W, c.H, c.ppp);
  // La moitié de la page, arrondie vers le bas.
  const auto Moitie = [&d](int l) { return 2 * l <= d.PW && d.PW <= 2 * l + 1; };
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const TPlace& valeur = d.valeursEA[k];
    const TPlace& nom = d.nomsEA[k];
    EXPECT_TRUE(Moitie(nom.gauche)) << nom.gauche;
    EXPECT_TRUE(Moitie(valeur.largeur)) << valeur.largeur;
    // La valeur, décalée de sa marge, empiète d'au plus cette marge sur le nom.
    EXPECT_GT(valeur.gauche, 0);
    EXPECT_LT(valeur.gauche, nom.gauche);
    EXPECT_LE(Droite(valeur) - nom.gauche, valeur.gauche);
    EXPECT_GT(nom.largeur, 0);
    if (k < 4) {
      EXPECT_EQ(d.editionsSA[k].gauche, 0);
      EXPECT_TRUE(Moitie(d.editionsSA[k].largeur));
      EXPECT_LE(Droite(d.editionsSA[k]), d.nomsSA[k].gauche);
      EXPECT_EQ(d.nomsSA[k].gauche, nom.gauche);
      EXPECT_EQ(Droite(d.nomsSA[k]), Droite(nom));
    }
    EXPECT_EQ(d.panneauxSB[k].gauche, 0);
    EXPECT_EQ(d.etiquettesEB[k].gauche, 0);
    EXPECT_TRUE(Moitie(d.panneauxSB[k].largeur));
    // labeleb3 ne prend qu'un tiers de la page.
    const int l = d.etiquettesEB[k].largeur;
    if (k == 3)
      EXPECT_TRUE(3 * l <= d.PW && d.PW <= 3 * l + 2) << l;
    else
      EXPECT_TRUE(Moitie(l)) << l;
  }
}

// Deux fois plus grande : le classeur et ses rangées suivent, les longueurs fixes (titre,
// hauteurs de la colonne, marges) ne bougent pas, la police double.
TEST_P(Disposition, UneFenetreDeuxFoisPlusGrandeDoubleLesProportions) {
  const TCas& c = GetParam();
  if (!c.tient) return;
  const TDisposition d = Dispose(c.W, c.H, c.ppp);
  const TDisposition g = Dispose(2 * c.W, 2 * c.H, c.ppp);
  const auto Double = [](int petit, int grand) { return std::abs(grand - 2 * petit) <= 2; };
  EXPECT_LE(std::abs(g.PW - 2 * d.PW), 1);
  EXPECT_EQ(2 * c.H - g.PH, c.H - d.PH);
  EXPECT_TRUE(Double(d.points, g.points)) << d.points << " → " << g.points;
  EXPECT_EQ(2 * c.W - Droite(g.choixpilote), c.W - Droite(d.choixpilote));  // marge droite
  const std::vector<TNommee> cp = Colonne(d), cg = Colonne(g);
  for (std::size_t k = 0; k < cp.size(); ++k) {
    SCOPED_TRACE(cp[k].nom);
    EXPECT_TRUE(Double(cp[k].place.gauche, cg[k].place.gauche));
    EXPECT_EQ(cg[k].place.haut, cp[k].place.haut);
    EXPECT_EQ(cg[k].place.hauteur, cp[k].place.hauteur);
  }
  EXPECT_EQ(g.SpinEdit1.largeur, d.SpinEdit1.largeur);
  // Verticalement, les rangées suivent la hauteur du classeur (arrondis : moins de 2 pixels).
  const double rapport = static_cast<double>(g.PH) / d.PH;
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_LE(std::abs(g.panneauxSB[k].haut - d.panneauxSB[k].haut * rapport), 2);
    EXPECT_LE(std::abs(g.panneauxSB[k].hauteur - d.panneauxSB[k].hauteur * rapport), 2);
    EXPECT_TRUE(Double(d.nomsEA[k].gauche, g.nomsEA[k].gauche));
    EXPECT_TRUE(Double(d.valeursEA[k].largeur, g.valeursEA[k].largeur));
    EXPECT_TRUE(Double(d.etiquettesEB[k].largeur, g.etiquettesEB[k].largeur));
    EXPECT_TRUE(Double(d.panneauxSB[k].largeur, g.panneauxSB[k].largeur));
    EXPECT_EQ(g.valeursEA[k].gauche, d.valeursEA[k].gauche);  // marge fixe
    // Marge droite du nom fixe, à la parité de la page près.
    EXPECT_LE(std::abs((g.PW - Droite(g.nomsEA[k])) - (d.PW - Droite(d.nomsEA[k]))), 1);
    if (k < 4) {
      EXPECT_TRUE(Double(d.editionsSA[k].largeur, g.editionsSA[k].largeur));
    }
  }
}

// Ce que les fenêtres placent, par identifiant : la colonne à droite du classeur, chaque voie
// sur la rangée de son indice, sa valeur à gauche de son nom ; seul Label2 n'est pas placé.
TEST_P(Disposition, ChaqueControleTrouveSaPlaceParSonIdentifiant) {
  const TCas& cas = GetParam();
  if (!cas.tient) return;
  const TDisposition d = Dispose(cas.W, cas.H, cas.ppp);
  for (const fenetre::TControle& c : fenetre::Controles()) {
    SCOPED_TRACE(c.nom);
    const std::optional<TPlace> p = fenetre::Place(d, c.id);
    ASSERT_EQ(p.has_value(), c.id != fenetre::kIdLabel2);
    if (!p) continue;
    if (c.sorte == fenetre::TSorte::Classeur) {
      EXPECT_EQ(*p, (TPlace{0, 0, d.PW, d.PH}));
    } else if (!c.surPage) {
      EXPECT_EQ(p->gauche, d.PW);
    } else {
      EXPECT_EQ(p->haut, d.panneauxSB[static_cast<std::size_t>(c.indice)].haut);
      const fenetre::TControle* nom = fenetre::ControleNom(c.genre, c.indice);
      if (c.role == fenetre::TRole::Valeur) {
        EXPECT_LT(p->gauche, fenetre::Place(d, nom->id)->gauche);
      }
    }
  }
  EXPECT_FALSE(fenetre::Place(d, 0));
  EXPECT_FALSE(fenetre::Place(d, fenetre::kIdValeurEA + 8));
}

INSTANTIATE_TEST_SUITE_P(Tailles, Disposition, ::testing::ValuesIn(kCas),
                         [](const auto& info) { return std::string(info.param.nom); });

// Une fenêtre mise à l'échelle d'un écran à plus de points par pouce se dispose comme à
// 96 ppp, toutes longueurs à l'échelle, et sa police garde sa taille en points.
TEST(Disposition, MemesProportionsATousLesPointsParPouce) {
  const std::pair<int, int> tailles[] = {{641, 385}, {723, 457}, {800, 600}, {1920, 1080}};
  for (const auto& [W, H] : tailles) {
    const TDisposition d = Dispose(W, H);
    std::vector<TNommee> places96 = Colonne(d);
    for (TNommee& n : SurLesPages(d)) places96.push_back(n);
    for (int ppp : {120, 144, 192}) {
      SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H) + " à " + std::to_string(ppp));
      const TDisposition e = Dispose(AEchelle(W, ppp), AEchelle(H, ppp), ppp);
      std::vector<TNommee> places = Colonne(e);
      for (TNommee& n : SurLesPages(e)) places.push_back(n);
      EXPECT_LE(std::abs(e.points - d.points), 1);
      const double r = ppp / 96.0;
      const auto Proche = [r](int l96, int l) {
        return l96 < 0 ? l == l96 : std::abs(l - l96 * r) <= 3;
      };
      ASSERT_EQ(places.size(), places96.size());
      for (std::size_t k = 0; k < places.size(); ++k) {
        SCOPED_TRACE(places[k].nom);
        const TPlace &a = places96[k].place, &b = places[k].place;
        EXPECT_TRUE(Proche(a.gauche, b.gauche)) << a.gauche << " → " << b.gauche;
        EXPECT_TRUE(Proche(a.haut, b.haut)) << a.haut << " → " << b.haut;
        EXPECT_TRUE(Proche(a.largeur, b.largeur)) << a.largeur << " → " << b.largeur;
        EXPECT_TRUE(Proche(a.hauteur, b.hauteur)) << a.hauteur << " → " << b.hauteur;
      }
    }
  }
  // Les longueurs fixes sont arrondies au plus près.
  EXPECT_EQ(AEchelle(49, 96), 49);
  EXPECT_EQ(AEchelle(49, 120), 61);
  EXPECT_EQ(AEchelle(49, 192), 98);
  EXPECT_EQ(AEchelle(641, 144), 962);
}

TEST(Disposition, ChiffresDeDepart) {
  // 641 × 385 à 96 ppp : classeur de 512 × 357, colonne de 118, police de 28 points, rangées
  // de 39 ; étiquettes de valeur à 10 et 256 de large, noms à 256 et 246 de large, labeleb3
  // de 170.
  const TDisposition d = Dispose(641, 385);
  EXPECT_EQ(d.pagecontrol1, (TPlace{0, 0, 512, 357}));
  EXPECT_EQ(d.choixpilote, (TPlace{512, 0, 118, 49}));
  EXPECT_EQ(d.reglages, (TPlace{512, 48, 118, 49}));
  EXPECT_EQ(d.boutonfichiers, (TPlace{512, 96, 118, 57}));
  EXPECT_EQ(d.Label1, (TPlace{512, 152, -1, -1}));
  EXPECT_EQ(d.SpinEdit1, (TPlace{512, 168, 65, 22}));
  EXPECT_EQ(d.points, 28);
  const int rangees[8] = {0, 39, 79, 119, 158, 198, 238, 277};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(d.panneauxSB[k].haut, rangees[k]) << k;
  EXPECT_EQ(d.valeursEA[0], (TPlace{10, 0, 256, -1}));
  EXPECT_EQ(d.nomsEA[7], (TPlace{256, 277, 246, -1}));
  EXPECT_EQ(d.editionsSA[0], (TPlace{0, 0, 256, -1}));
  EXPECT_EQ(d.nomsSA[3], (TPlace{256, 119, 246, -1}));
  EXPECT_EQ(d.etiquettesEB[3], (TPlace{0, 119, 170, 39}));
  EXPECT_EQ(d.panneauxSB[7], (TPlace{0, 277, 256, 39}));

  // La même à 144 ppp : tout à l'échelle, même police en points.
  const TDisposition e = Dispose(962, 578, 144);
  EXPECT_EQ(e.pagecontrol1, (TPlace{0, 0, 769, 536}));
  EXPECT_EQ(e.choixpilote, (TPlace{769, 0, 177, 74}));
  EXPECT_EQ(e.points, 28);
  EXPECT_EQ(e.panneauxSB[1].haut, 59);
  EXPECT_EQ(e.panneauxSB[7].haut, 416);
}

TEST(Disposition, TropPetiteLongueursNullesEtPoliceDUnPoint) {
  const TDisposition d = Dispose(10, 20);
  EXPECT_EQ(d.PH, 0);
  EXPECT_EQ(d.choixpilote.largeur, 0);
  EXPECT_EQ(d.points, 1);
  for (const TNommee& n : SurLesPages(d)) {
    SCOPED_TRACE(n.nom);
    EXPECT_EQ(n.place.haut, 0);
    EXPECT_LE(n.place.hauteur, 0);
  }
  // Une taille négative vaut une taille nulle.
  const TDisposition n = Dispose(-5, -5);
  EXPECT_EQ(n.pagecontrol1, (TPlace{0, 0, 0, 0}));
  EXPECT_EQ(n.choixpilote.largeur, 0);
  EXPECT_EQ(n.points, 1);
}

}  // namespace
