// Chemins rapides des étapes contre les routines contrôlées en précision étendue : mêmes bits
// toujours, et jamais de chemin rapide là où la routine aurait signalé une erreur.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "expression/Rapides.h"
#include "runtime/Module.h"
#include "runtime/Reels.h"
#include "support/Voisins.h"

namespace {

using namespace expression::rapide;

constexpr double Inf = std::numeric_limits<double>::infinity();

bool MemesBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Bornes des gardes et des chemins rapides, leurs voisins, valeurs spéciales, des deux signes.
std::vector<double> ValeursLimites() {
  return support::BornesEtVoisins({
      0, 5e-324, DBL_MIN, 0x1p-1021, 0x1p-1000, 1e-300, 1e-37, 2e-37, 0.5, 0.7, 1, 2, 3, 9,
      1023, 1024, 1025, 84.9, 85, 85.2, 1e18, 2.9e18, 3e18, 1e19, 4e36, 5e36, 9.9e36, 1e37,
      1e300, DBL_MAX});
}

// Opérandes de toutes grandeurs : motifs binaires quelconques, puis grandeurs de 1e-40 à 1e40.
std::vector<double> ValeursAuHasard(uint64_t graine, int n) {
  std::mt19937_64 alea(graine);
  std::uniform_real_distribution<double> exposant(-40, 40);
  std::vector<double> v;
  for (int i = 0; i < n; ++i) {
    double x;
    if (i % 4 == 0) {
      const uint64_t bits = alea();
      std::memcpy(&x, &bits, sizeof x);
    } else {
      x = std::pow(10.0, exposant(alea)) * ((alea() & 1) ? -1 : 1);
    }
    v.push_back(x);
  }
  return v;
}

// Résultat de la routine appelée depuis Evalue1, hors mode fatal, et l'erreur qu'elle note.
struct TReference {
  double valeur;
  int32_t erreur;
};

template <class TRoutine>
TReference Reference(TRoutine routine) {
  runtime::FixeModeFatal(false);
  runtime::PrendErreur();
  runtime::DebutModule(52, "Evalue1");
  const double v = routine();
  runtime::FinModule();
  return {v, runtime::PrendErreur()};
}

// Compte les passages par le chemin rapide : un essai qui n'en ferait aucun ne prouverait rien.
class RapidesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    runtime::FixeModeFatal(true);
    EXPECT_EQ(runtime::NiveauModule, runtime::NiveauPrincipal);
  }

  // rapide(lent) doit rendre la routine ; lent n'est appelé que si rapide ne décide pas.
  template <class TRapide, class TRoutine>
  void Compare(const std::string& nom, TRapide rapide, TRoutine routine) {
    bool lent = false;
    const double r = rapide([&](auto...) {
      lent = true;
      return routine();
    });
    const TReference attendu = Reference(routine);
    ASSERT_TRUE(MemesBits(r, attendu.valeur)) << nom << " : " << r << " au lieu de " << attendu.valeur;
    if (!lent) {
      ASSERT_EQ(attendu.erreur, 0) << nom << " : chemin rapide là où la routine signale";
      ++rapides_;
    }
    ++essais_;
  }

  int rapides_ = 0, essais_ = 0;
};

std::string Texte(const char* op, double x, double y) {
  char t[96];
  std::snprintf(t, sizeof t, "%s(%.17g, %.17g)", op, x, y);
  return t;
}

TEST_F(RapidesTest, OperationsQuelconques) {
  std::vector<double> v = ValeursLimites();
  for (double x : ValeursAuHasard(20261216, 400)) v.push_back(x);
  for (double x : v)
    for (double y : v) {
      Compare(Texte("Somme", x, y), [&](auto lent) { return Somme(x, y, lent); },
              [&] { return runtime::AddReal(x, y); });
      Compare(Texte("Difference", x, y), [&](auto lent) { return Difference(x, y, lent); },
              [&] { return runtime::SubReal(x, y); });
      Compare(Texte("Produit", x, y), [&](auto lent) { return Produit(x, y, lent); },
              [&] { return runtime::MultReal(x, y); });
      Compare(Texte("Quotient", x, y), [&](auto lent) { return Quotient(x, y, lent); },
              [&] { return runtime::DivReal(x, y); });
    }
  EXPECT_GT(rapides_, essais_ / 2);
}

// Sommes de grandeurs voisines (rapport autour de 2^10, bord de la fenêtre) : les cas où un
// calcul en double et un calcul étendu arrondi deux fois pourraient s'écarter.
TEST_F(RapidesTest, SommesAuBordDeLaFenetre) {
  std::mt19937_64 alea(7);
  for (int i = 0; i < 200000; ++i) {
    const double x = std::ldexp(1.0 + (alea() >> 12) * 0x1p-52, static_cast<int>(alea() % 200) - 100);
    const int ecart = static_cast<int>(alea() % 15) - 7 + (i % 2 ? 10 : -10);
    double y = std::ldexp(1.0 + (alea() >> 12) * 0x1p-52, std::ilogb(x) + ecart);
    if (alea() & 1) y = -y;
    Compare(Texte("Somme", x, y), [&](auto lent) { return Somme(x, y, lent); },
            [&] { return runtime::AddReal(x, y); });
    const TConstante k = PrepareSomme(y);
    Compare(Texte("SommeConstante", x, y), [&](auto lent) { return SommeConstante(x, k, lent); },
            [&] { return runtime::AddReal(x, y); });
  }
  EXPECT_GT(rapides_, essais_ * 9 / 10);
}

// Constantes : mantisses impaires courtes (chemin en double) et longues (chemin étendu),
// bornes des gardes, zéro ; chaque x de toutes grandeurs et de mantisse quelconque.
const double Constantes[] = {0,    1,      -1,     2,        5,     9,      -9,    32,    100,
                             0.5,  0.125,  1024,   2047,     -2047, 1e-30,  3e18,  1e36,  -4e36,
                             1.1,  3.14,   1.0 / 3, 2049,    4095,  1e-37,  5e-324, 1e37, 5e36,
                             1e300, -0.0,  4097.0 / 4096};

TEST_F(RapidesTest, OperationsParUneConstante) {
  std::vector<double> v = ValeursLimites();
  for (double x : ValeursAuHasard(42, 4000)) v.push_back(x);
  for (double c : Constantes) {
    const TConstante somme = PrepareSomme(c), moinsC = PrepareSomme(-c);
    const TConstante produit = PrepareProduit(c, false), quotient = PrepareProduit(c, true);
    for (double x : v) {
      Compare(Texte("x+c", x, c), [&](auto lent) { return SommeConstante(x, somme, lent); },
              [&] { return runtime::AddReal(x, c); });
      Compare(Texte("c+x", x, c), [&](auto lent) { return SommeConstante(x, somme, lent); },
              [&] { return runtime::AddReal(c, x); });
      Compare(Texte("x-c", x, c), [&](auto lent) { return SommeConstante(x, moinsC, lent); },
              [&] { return runtime::SubReal(x, c); });
      Compare(Texte("x*c", x, c), [&](auto lent) { return ProduitConstante(x, produit, lent); },
              [&] { return runtime::MultReal(x, c); });
      Compare(Texte("c*x", x, c), [&](auto lent) { return ProduitConstante(x, produit, lent); },
              [&] { return runtime::MultReal(c, x); });
      Compare(Texte("x/c", x, c), [&](auto lent) { return QuotientConstante(x, quotient, lent); },
              [&] { return runtime::DivReal(x, c); });
    }
  }
  EXPECT_GT(rapides_, essais_ / 2);
}

// Le contrôle a de la force : à 12 bits de mantisse impaire, le calcul en double s'écarte du
// calcul étendu pour certains x ; la préparation refuse ces constantes.
TEST_F(RapidesTest, AuDelaDeOnzeBitsLeDoubleSEcarteraitDuCalculEtendu) {
  std::mt19937_64 alea(11);
  int produits = 0, quotients = 0;
  for (double c : {4095.0, 2049.0, 3.0 * 1365}) {
    EXPECT_FALSE(PrepareProduit(c, false).exacte) << c;
    for (int i = 0; i < 200000; ++i) {
      const double x = 1.0 + (alea() >> 12) * 0x1p-52;
      const auto etendu = static_cast<long double>(x);
      produits += x * c != static_cast<double>(etendu * c);
      quotients += x / c != static_cast<double>(etendu / c);
    }
  }
  EXPECT_GT(produits, 0);
  EXPECT_GT(quotients, 0);
  for (double c : {5.0, 9.0, 2047.0, 0.5, 100.0, 1.0 / 1024}) EXPECT_TRUE(PrepareProduit(c, false).exacte) << c;
}

TEST_F(RapidesTest, PuissancesEntieres) {
  std::vector<double> v = ValeursLimites();
  for (double x : ValeursAuHasard(3, 2000)) v.push_back(x);
  for (int n = 1; n <= 15; ++n) {
    // Autour de la borne : là où le dernier produit partiel approche 3e18.
    const double borne = BornePuissance(n);
    for (double x : {borne, std::nextafter(borne, Inf), std::pow(3e18, 1.0 / std::max(1, n - 1))}) {
      v.push_back(x);
      v.push_back(-x);
    }
    for (double x : v)
      Compare(Texte("x^n", x, n),
              [&](auto lent) { return PuissanceNaturelle(x, n, borne, lent); },
              [&] { return runtime::PuissReal(x, n); });
  }
  EXPECT_GT(rapides_, essais_ / 2);
}

TEST_F(RapidesTest, FonctionsAuxBordsDeLeursDomaines) {
  std::vector<double> v = ValeursLimites();
  for (double x : ValeursAuHasard(5, 4000)) v.push_back(x);
  for (double x : {-85.19564844, 85.19564844, -86.0, 86.0, 85.1956484408, -85.1956484408})
    v.push_back(x);
  for (double x : v) {
    Compare(Texte("Racine", x, 0), [&](auto lent) { return Racine(x, lent); },
            [&] { return runtime::Sqrt(x); });
    Compare(Texte("Carre", x, 0), [&](auto lent) { return Carre(x, lent); },
            [&] { return runtime::Sqr(x); });
    Compare(Texte("Logarithme", x, 0), [&](auto lent) { return Logarithme(x, lent); },
            [&] { return runtime::Ln(x); });
    Compare(Texte("Exponentielle", x, 0), [&](auto lent) { return Exponentielle(x, lent); },
            [&] { return runtime::Exp(x); });
  }
  EXPECT_GT(rapides_, essais_ / 3);
}

}  // namespace
