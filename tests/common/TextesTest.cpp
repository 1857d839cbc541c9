// Textes des nombres : exemples, contrôle contre un développement décimal exact écrit à part,
// lecture d'entier.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/Textes.h"

namespace {

using common::EntierDeTexte;
using common::TexteEntier;
using common::TexteReel;
using common::TexteReelCourt;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Textes, TexteEntier) {
  const struct {
    int32_t n;
    const char* texte;
  } cas[] = {{0, "0"}, {7, "7"}, {-5, "-5"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const auto& c : cas) EXPECT_EQ(TexteEntier(c.n), c.texte);
}

TEST(Textes, TexteReel) {
  const struct {
    double x;
    uint16_t decimales;
    const char* texte;
  } cas[] = {
      {1.5, 3, "     1.500"},
      {-1.5, 3, "    -1.500"},
      {2.5, 0, "         3"},  // pas de point sans décimales ; moitié loin de zéro
      {-2.5, 0, "        -3"},
      {0.5, 0, "         1"},
      {0.0005, 3, "     0.001"},
      {1.0005, 3, "     1.000"},  // le double est sous la moitié
      {9.9999, 3, "    10.000"},
      {0, 3, "     0.000"},
      {-0.0, 3, "     0.000"},
      {-0.0001, 3, "    -0.000"},
      {5e-324, 3, "     0.000"},
      {123456.789, 3, "123456.789"},
      {1234567.5, 3, "1234567.500"},  // plus large que le champ
      {1000000000000000.125, 2, "1000000000000000.12"},  // décidé sur 18 chiffres
      {0.1, 17, "0.10000000000000001"},
      {1.0 / 3, 20, "0.333333333333333314"},  // au-delà du 18e chiffre : des 0, puis la coupe
      {1.5, 25, "1.500000000000000000"},
      {2.5, 65535, "2.500000000000000000"},
      {1e18, 3, "1000000000000000000."},  // la coupe n'ôte que des décimales
      {1e19, 2, "10000000000000000000"},
      {12345678901234567890.0, 0, "12345678901234567100"},
      {-12345678901234567890.0, 0, "-1.2E+0019"},  // la coupe ôterait un chiffre entier
      {1e20, 0, " 1.0E+0020"},
      {std::ldexp(1.0, 70), 3, " 1.2E+0021"},
      {std::ldexp(1.0, 120), 3, " 1.3E+0036"},
      {2e36, 3, " 2.0E+0036"},
      {-2e36, 3, "-2.0E+0036"},
      {9.96e36, 3, " 1.0E+0037"},
      {DBL_MAX, 3, " 1.8E+0308"},
      {NaN, 3, "       NAN"},
      {Inf, 3, "      +INF"},
      {-Inf, 0, "      -INF"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(TexteReel(c.x, c.decimales), c.texte);
  }
}

TEST(Textes, TexteReelCourt) {
  const struct {
    double x;
    const char* texte;
  } cas[] = {
      {2.5, "2.50000000"},
      {0, "0.00000000"},
      {-0.0, "0.00000000"},
      {-1e-9, "-0.00000000"},
      {0.000000005, "0.00000001"},
      {-1.5, "-1.50000000"},
      {1e11, "100000000000.0000000"},
      {-1e11, "-100000000000.000000"},
      {1e19, "10000000000000000000"},
      {-1e19, "-1.00000000000E+0019"},
      {1e20, "1.00000000000E+0020"},
      {std::ldexp(1.0, 70), "1.18059162072E+0021"},
      {-2e36, "-2.00000000000E+0036"},
      {NaN, "NAN"},
      {-Inf, "-INF"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(TexteReelCourt(c.x), c.texte);
  }
}

// Contrôle indépendant : développement exact par entiers binaires (m × 2^e), 18 premiers
// chiffres significatifs, puis arrondi et mise en forme sur un entier de 18 chiffres.
class TBinaire {
 public:
  // |x| = m × 2^e, x fini non nul.
  static void Decompose(double x, uint64_t& m, int& e) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int be = int(bits >> 52 & 0x7ff);
    m = bits & ((uint64_t(1) << 52) - 1);
    if (be == 0) {
      e = -1074;
    } else {
      m |= uint64_t(1) << 52;
      e = be - 1075;
    }
  }

  // 18 premiers chiffres significatifs (complétés de 0) et exposant décimal du premier.
  static void Chiffres18(double x, uint64_t& d18, int& exposant) {
    uint64_t m;
    int e;
    Decompose(std::fabs(x), m, e);
    std::string chiffres;
    if (e >= 0) {
      // Entier m × 2^e : divisions successives par 10.
      std::vector<uint32_t> n((53 + e) / 32 + 2, 0);
      for (int b = 0; b < 53; ++b)
        if (m >> b & 1) n[(b + e) / 32] |= uint32_t(1) << ((b + e) % 32);
      while (!EstNul(n)) {
        uint64_t reste = 0;
        for (std::size_t i = n.size(); i-- > 0;) {
          uint64_t v = reste << 32 | n[i];
          n[i] = uint32_t(v / 10);
          reste = v % 10;
        }
        chiffres.insert(chiffres.begin(), char('0' + reste));
      }
      exposant = int(chiffres.size()) - 1;
    } else {
      // Partie entière m >> k, puis fraction F / 2^k multipliée par 10 chiffre à chiffre.
      int k = -e;
      uint64_t entier = k < 64 ? m >> k : 0;
      std::vector<uint32_t> f(k / 32 + 2, 0);
      for (int b = 0; b < 53 && b < k; ++b)
        if (m >> b & 1) f[b / 32] |= uint32_t(1) << (b % 32);
      exposant = -1;
      if (entier != 0) {
        chiffres = std::to_string(entier);
        exposant = int(chiffres.size()) - 1;
      }
      while (chiffres.size() < 18 && !EstNul(f)) {
        uint64_t retenue = 0;
        for (uint32_t& mot : f) {
          uint64_t v = uint64_t(mot) * 10 + retenue;
          mot = uint32_t(v);
          retenue = v >> 32;
        }
        // Chiffre : les bits de rang k et plus.
        uint32_t chiffre = 0;
        for (int b = k; b < k + 4; ++b)
          if (f[b / 32] >> (b % 32) & 1) chiffre |= 1u << (b - k);
        for (int b = k; b < k + 4; ++b) f[b / 32] &= ~(uint32_t(1) << (b % 32));
        if (chiffres.empty() && chiffre == 0)
          --exposant;
        else
          chiffres += char('0' + chiffre);
      }
    }
    chiffres.resize(18, '0');
    d18 = std::stoull(chiffres);
  }

 private:
  static bool EstNul(const std::vector<uint32_t>& n) {
    for (uint32_t v : n)
      if (v != 0) return false;
    return true;
  }
};

std::string Attendu(double x, unsigned largeur, unsigned decimales) {
  static const uint64_t P10[] = {1,
                                 10,
                                 100,
                                 1000,
                                 10000,
                                 100000,
                                 1000000,
                                 10000000,
                                 100000000,
                                 1000000000,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull,
                                 10000000000000000ull,
                                 100000000000000000ull,
                                 1000000000000000000ull,
                                 10000000000000000000ull};
  uint64_t d = 0;
  int exposant = 0;
  if (x != 0) TBinaire::Chiffres18(x, d, exposant);
  const std::string signe = x < 0 ? "-" : "";
  // Valeur coupée = d × 10^(exposant - 17). En virgule fixe : d × 10^(exposant - 17 + decimales).
  if (std::fabs(x) < std::ldexp(1.0, 120)) {
    int decalage = exposant - 17 + int(decimales);
    std::string entier;  // round(|x| × 10^decimales) en décimal
    if (d == 0) {
      entier = "0";
    } else if (decalage >= 0) {
      entier = std::to_string(d) + std::string(std::size_t(decalage), '0');
    } else if (-decalage <= 19) {
      uint64_t p = P10[-decalage];
      uint64_t q = d / p, r = d % p;
      if (r >= p / 2) ++q;  // p pair : r ≥ p/2 est la moitié ou plus
      entier = std::to_string(q);
    } else {
      entier = "0";
    }
    if (entier.size() < decimales + 1) entier.insert(0, decimales + 1 - entier.size(), '0');
    std::string s = entier.substr(0, entier.size() - decimales);
    if (signe.size() + s.size() <= 20) {
      if (decimales > 0) s += "." + entier.substr(entier.size() - decimales);
      s = signe + s;
      if (s.size() < largeur) s.insert(0, largeur - s.size(), ' ');
      return s.substr(0, 20);
    }
  }
  unsigned garde = largeur - 8;  // chiffres de la mantisse
  uint64_t p = P10[18 - garde];
  uint64_t q = d / p, r = d % p;
  if (r >= p / 2) ++q;
  if (q == P10[garde]) {
    q /= 10;
    ++exposant;
  }
  std::string m = std::to_string(q);
  std::string e = std::to_string(std::abs(exposant));
  return (x < 0 ? "-" : " ") + m.substr(0, 1) + "." + m.substr(1) + "E" +
         (exposant < 0 ? "-" : "+") + std::string(4 - e.size(), '0') + e;
}

// Tout double fini : magnitudes tirées sur toute l'étendue, décimales de 0 à 20, et des
// valeurs dyadiques qui tombent pile sur des moitiés.
TEST(Textes, TexteReelContreDeveloppementExact) {
  std::mt19937_64 alea(20240601);
  std::uniform_int_distribution<int> decimales(0, 20);
  std::uniform_real_distribution<double> exposant10(-25, 40);
  auto verifie = [](double x, unsigned d) {
    std::string attendu = Attendu(x, 10, d);
    ASSERT_EQ(TexteReel(x, uint16_t(d)), attendu) << "x = " << x << ", " << d << " décimales";
  };
  for (int i = 0; i < 25000; ++i) {
    // Motif binaire quelconque : toutes les magnitudes, sous-normaux compris.
    uint64_t bits = alea();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x)) verifie(x, decimales(alea));
    // Magnitudes usuelles, où la virgule fixe sert.
    double y = std::pow(10.0, exposant10(alea)) * (alea() % 2 ? 1 : -1);
    verifie(y, decimales(alea));
    // Dyadiques : n / 2^j, souvent des moitiés exactes à la décimale demandée.
    double z = std::ldexp(double(int64_t(alea() % 2000001) - 1000000), -int(alea() % 12));
    verifie(z, decimales(alea));
    if (HasFatalFailure()) return;
  }
}

// Arrondis qui tiennent sous 10^17 (les mesures ordinaires), que les motifs quelconques
// atteignent rarement : chaque tirage donne x et les décimales, essayés sur x et -x, et
// TexteReelCourt sur les mêmes x.
uint64_t Entier(std::mt19937_64& alea, uint64_t n) { return alea() % n; }
unsigned Decimales(std::mt19937_64& alea) { return unsigned(Entier(alea, 21)); }
double Voisin(double x, int64_t pas) {  // x > 0, pas en unités du dernier bit
  return std::bit_cast<double>(std::bit_cast<uint64_t>(x) + uint64_t(pas));
}

TEST(Textes, TexteReelArrondiSous1e17ContreDeveloppementExact) {
  using TTirage = std::pair<double, unsigned> (*)(std::mt19937_64&);
  const struct {
    const char* nom;
    int nombre;
    TTirage tire;
  } tirages[] = {
      {"k / 10^j", 10000,
       [](std::mt19937_64& a) {
         double k = double(Entier(a, 1000000000000));
         return std::pair(k / std::pow(10.0, double(Entier(a, 13))), Decimales(a));
       }},
      {"k / 2^j", 10000,
       [](std::mt19937_64& a) {
         double k = double(Entier(a, uint64_t(1) << 40));
         return std::pair(std::ldexp(k, -int(Entier(a, 80))), Decimales(a));
       }},
      // (2j + 1) / 2^(d+1) × 10^d est un demi-entier : moitié exacte à la décimale d.
      {"moitié exacte et ses voisins", 10000,
       [](std::mt19937_64& a) {
         unsigned d = unsigned(Entier(a, 14));
         double j = double(Entier(a, uint64_t(1) << (50 - 2 * d)));  // sous 10^17 après arrondi
         double moitie = std::ldexp(2 * j + 1, -int(d) - 1);
         return std::pair(Voisin(moitie, int64_t(Entier(a, 3)) - 1), d);
       }},
      {"bord de 10^17", 10000,
       [](std::mt19937_64& a) {
         unsigned d = Decimales(a);
         double bord = std::pow(10.0, 17 - double(d));
         return std::pair(Voisin(bord, int64_t(Entier(a, 81)) - 40), d);
       }},
      {"arrondi à 0 ou à une unité", 10000,
       [](std::mt19937_64& a) {
         unsigned d = Decimales(a);
         double u = std::uniform_real_distribution<double>(-0.5, 25)(a);
         return std::pair(std::pow(10.0, -double(d) - u), d);
       }},
      // Tous arrondis à zéro, longs à développer : moins de tirages.
      {"sous-normaux", 500,
       [](std::mt19937_64& a) {
         return std::pair(std::bit_cast<double>(a() >> 12), Decimales(a));
       }},
  };
  std::mt19937_64 alea(1789);
  for (const auto& t : tirages) {
    SCOPED_TRACE(t.nom);
    for (int i = 0; i < t.nombre; ++i) {
      auto [x, d] = t.tire(alea);
      for (double v : {x, -x}) {
        ASSERT_EQ(TexteReel(v, uint16_t(d)), Attendu(v, 10, d))
            << "x = " << std::setprecision(17) << v << ", " << d << " décimales";
        std::string court = Attendu(v, 20, 8);
        court.erase(0, court.find_first_not_of(' '));
        ASSERT_EQ(TexteReelCourt(v), court) << "x = " << std::setprecision(17) << v;
      }
    }
  }
}

TEST(Textes, TexteReelCourtContreDeveloppementExact) {
  std::mt19937_64 alea(7);
  std::uniform_real_distribution<double> exposant10(-12, 40);
  for (int i = 0; i < 20000; ++i) {
    double x = std::pow(10.0, exposant10(alea)) * (alea() % 2 ? 1 : -1);
    std::string attendu = Attendu(x, 20, 8);
    attendu.erase(0, attendu.find_first_not_of(' '));
    ASSERT_EQ(TexteReelCourt(x), attendu) << "x = " << x;
  }
}

TEST(Textes, EntierDeTexte) {
  const std::string long400 = "1" + std::string(400, '0');
  const struct {
    std::string texte;
    double valeur;
  } cas[] = {
      {"12", 12},
      {"  12", 12},
      {"\t12", 12},
      {"+12", 12},
      {"-12", -12},
      {"007", 7},
      {"$FF", 255},
      {"$ff", 255},
      {"xff", 255},
      {"X1f", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"  $10", 16},
      // Lecture partielle : les chiffres lus, avec leur signe.
      {"2.5", 2},
      {"-2.5", -2},
      {"-7 ", -7},
      {"7 ", 7},
      {"12a", 12},
      {"$FG", 15},
      {"0x1G", 1},
      {"-0x10", 0},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"- 7", 0},
      {"-$FF", 0},  // pas de signe devant un préfixe
      {"+0x10", 0},
      {"$", 0},
      {"0x", 0},
      // Au-delà de 32 bits : la valeur des chiffres.
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648.0},
      {"2147483648", 2147483648.0},
      {"-99999999999", -99999999999.0},
      {"99999999999999999999", 1e20},
      {"$FFFFFFFF", 4294967295.0},
      {"9007199254740993", 9007199254740992.0},  // arrondi au double le plus proche
      {long400, DBL_MAX},
      {"-" + long400, -DBL_MAX},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE("« " + c.texte + " »");
    double v = EntierDeTexte(c.texte);
    EXPECT_EQ(v, c.valeur);
    EXPECT_FALSE(std::signbit(v) && v == 0);
  }
}

}  // namespace
