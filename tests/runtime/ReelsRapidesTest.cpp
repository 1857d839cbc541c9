// Les quatre opérations en ligne décident d'abord par un test en double ; il ne doit jamais
// changer ni la décision de la garde en précision étendue, ni le résultat, ni la trace.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "runtime/Module.h"
#include "runtime/Reels.h"
#include "Trace.h"
#include "support/Voisins.h"

namespace {

using namespace runtime;


class ReelsRapides : public essais::TraceNeuve {};

struct TOperation {
  const char* nom;
  double (*enLigne)(double, double);
  double (*garde)(double, double);  // garde complète seule, sans test rapide
  int32_t code;
  const char* routine;
};

double SousGardee(double x, double y) { return SommeGardee(x, -y); }

const TOperation Operations[] = {
    {"AddReal", AddReal, SommeGardee, 1, "AddReal"},
    {"SubReal", SubReal, SousGardee, 1, "SubReal"},
    {"MultReal", MultReal, ProduitGardee, 2, "MultReal"},
    {"DivReal", DivReal, QuotientGardee, 3, "DivReal"},
};

// Bornes des tests rapides et des gardes, leurs voisins immédiats, valeurs spéciales.
std::vector<double> ValeursLimites() {
  return support::BornesEtVoisins({
      0, 5e-324, DBL_MIN, 1e-300, 1e-37, 0.5, 1, 2, 3, 1e18, 3e18, 3.1622776601683794e18,
      3.2e18, 1e19, 1e20, 4e36, 5e36, 6e36, 9.99e36, 1e37, 2e37, 1e300, DBL_MAX});
}

bool MemesBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Hors mode fatal, depuis le programme principal : valeur et code noté de la routine en ligne,
// puis de la garde complète dans la même trace.
void Compare(const TOperation& op, double x, double y) {
  FixeModeFatal(false);
  const double r = op.enLigne(x, y);
  const int32_t note = PrendErreur();
  ASSERT_EQ(NiveauModule, NiveauPrincipal);
  ASSERT_EQ(CodeModule, op.code);
  DebutModule(op.code, op.routine);
  const double attendu = op.garde(x, y);
  FinModule();
  const int32_t noteAttendue = PrendErreur();
  ASSERT_TRUE(MemesBits(r, attendu) && note == noteAttendue)
      << op.nom << "(" << x << ", " << y << ") = " << r << " code " << note << " au lieu de "
      << attendu << " code " << noteAttendue;
}

TEST_F(ReelsRapides, MemesDecisionsAuxBornes) {
  const std::vector<double> v = ValeursLimites();
  for (const TOperation& op : Operations)
    for (double x : v)
      for (double y : v) Compare(op, x, y);
}

// Opérandes de toutes grandeurs (de 1e-40 à 1e40, signes mêlés), graine fixe.
TEST_F(ReelsRapides, MemesDecisionsAuHasard) {
  std::mt19937_64 alea(20240611);
  std::uniform_real_distribution<double> exposant(-40, 40);
  auto tire = [&] {
    const double m = std::pow(10.0, exposant(alea));
    return (alea() & 1) ? -m : m;
  };
  for (int i = 0; i < 50000; ++i) {
    const double x = tire(), y = tire();
    for (const TOperation& op : Operations) Compare(op, x, y);
  }
}

// Dans une autre routine, l'échec d'une opération en ligne note le code de la plus externe.
TEST_F(ReelsRapides, EchecImbriqueNoteLaRoutineExterne) {
  FixeModeFatal(false);
  DebutModule(52, "Evalue1");
  EXPECT_EQ(DivReal(1, 0), 0);
  EXPECT_EQ(SubReal(-6e36, 5e36), 0);
  EXPECT_EQ(NomModule, "Evalue1");
  FinModule();
  EXPECT_EQ(PrendErreur(), 52);
  EXPECT_EQ(NomModule, "le programme principal");
}

}  // namespace
