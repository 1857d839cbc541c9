// Disposition proportionnelle, calculée hors de toute fenêtre, à plusieurs tailles et ppp.
#include <gtest/gtest.h>

#include <array>

#include "fenetre/Disposition.h"

using fenetre::Dispose;
using fenetre::TPlace;

namespace {

struct TCas {
  const char* nom;
  int W, H, ppp;
  int PW, PH, largeurColonne, points;
  std::array<int, 8> rangees;
};

const TCas kCas[] = {
    {"depart_641x385", 641, 385, 96, 512, 357, 118, 28, {0, 39, 79, 119, 158, 198, 238, 277}},
    {"800x600", 800, 600, 96, 640, 572, 150, 35, {0, 63, 127, 190, 254, 317, 381, 444}},
    {"723x457", 723, 457, 96, 578, 429, 134, 32, {0, 47, 95, 143, 190, 238, 286, 333}},
    {"1920x1080", 1920, 1080, 96, 1536, 1052, 374, 85, {0, 116, 233, 350, 467, 584, 701, 818}},
    // À 144 ppp, la taille de départ à l'échelle : mêmes proportions, même police en points.
    {"depart_144ppp", 962, 578, 144, 769, 536, 177, 28, {0, 59, 119, 178, 238, 297, 357, 416}},
    // Trop petite : rien de négatif, une police d'un point.
    {"minuscule", 10, 20, 96, 8, 0, 0, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
};

class Disposition : public ::testing::TestWithParam<TCas> {};

TEST_P(Disposition, ClasseurColonneEtRangees) {
  const TCas& c = GetParam();
  const auto e = [&c](int longueur) { return fenetre::AEchelle(longueur, c.ppp); };
  const fenetre::TDisposition d = Dispose(c.W, c.H, c.ppp);

  EXPECT_EQ(d.PW, c.PW);
  EXPECT_EQ(d.PH, c.PH);
  EXPECT_EQ(d.pagecontrol1, (TPlace{0, 0, c.PW, c.PH}));
  // La colonne commence où le classeur finit.
  EXPECT_EQ(d.choixpilote, (TPlace{c.PW, 0, c.largeurColonne, e(49)}));
  EXPECT_EQ(d.reglages, (TPlace{c.PW, e(48), c.largeurColonne, e(49)}));
  EXPECT_EQ(d.boutonfichiers, (TPlace{c.PW, e(96), c.largeurColonne, e(57)}));
  EXPECT_EQ(d.Label1, (TPlace{c.PW, e(152), -1, -1}));
  EXPECT_EQ(d.SpinEdit1, (TPlace{c.PW, e(168), e(65), e(22)}));
  EXPECT_EQ(d.points, c.points);

  const int demi = c.PW / 2, nom = std::max(0, c.PW / 2 - e(10)), rangee = c.PH / 9;
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const int T = c.rangees[k];
    EXPECT_EQ(d.valeursEA[k], (TPlace{e(10), T, demi, -1}));
    EXPECT_EQ(d.nomsEA[k], (TPlace{demi, T, nom, -1}));
    EXPECT_EQ(d.etiquettesEB[k], (TPlace{0, T, k == 3 ? c.PW / 3 : demi, rangee}));
    EXPECT_EQ(d.panneauxSB[k], (TPlace{0, T, demi, rangee}));
    if (k < 4) {
      EXPECT_EQ(d.editionsSA[k], (TPlace{0, T, demi, -1}));
      EXPECT_EQ(d.nomsSA[k], (TPlace{demi, T, nom, -1}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tailles, Disposition, ::testing::ValuesIn(kCas),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(Disposition, ChiffresDeDepartAuxPointsParPouceCourants) {
  // Départ 641 × 385 : étiquettes de valeur à 10 et 256 de large, noms à 256 et 246 de large,
  // labeleb3 170 de large, rangées binaires de 39.
  const fenetre::TDisposition d = Dispose(641, 385);
  EXPECT_EQ(d.valeursEA[0], (TPlace{10, 0, 256, -1}));
  EXPECT_EQ(d.nomsEA[7], (TPlace{256, 277, 246, -1}));
  EXPECT_EQ(d.etiquettesEB[3], (TPlace{0, 119, 170, 39}));
  EXPECT_EQ(d.panneauxSB[7], (TPlace{0, 277, 256, 39}));
  // À 120 et 192 ppp, les longueurs fixes suivent l'échelle, arrondies au plus près.
  EXPECT_EQ(fenetre::AEchelle(49, 120), 61);
  EXPECT_EQ(fenetre::AEchelle(49, 192), 98);
  EXPECT_EQ(fenetre::AEchelle(641, 144), 962);
}

}  // namespace
