// Textes des nombres. Un réel s'écrit d'après son développement décimal exact (fini pour
// tout double), coupé après le 18e chiffre significatif ; l'arrondi aux décimales demandées,
// au plus proche et les moitiés loin de zéro, se décide sur ces 18 chiffres seuls.
#include "common/Textes.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace common {

namespace {

constexpr std::size_t ChiffresSignificatifs = 18;
constexpr std::size_t Coupe = 20;
// Au-delà, les décimales ne changent plus rien aux 20 premiers caractères : le 18e chiffre
// significatif du plus petit double est à la 341e décimale.
constexpr unsigned DecimalesUtiles = 400;

// |x| = 0 ou chiffres[0].chiffres[1]… × 10^exposant ; chiffres manquants : des 0.
struct TDecimal {
  std::string chiffres;
  int exposant = 0;
};

// Entier naturel en base 10^9, poids faible d'abord.
using TGrand = std::vector<uint32_t>;
constexpr uint32_t Base = 1000000000;

void Multiplie(TGrand& n, uint32_t facteur) {
  uint64_t retenue = 0;
  for (uint32_t& tranche : n) {
    uint64_t p = uint64_t(tranche) * facteur + retenue;
    tranche = uint32_t(p % Base);
    retenue = p / Base;
  }
  while (retenue != 0) {
    n.push_back(uint32_t(retenue % Base));
    retenue /= Base;
  }
}

std::string EnChiffres(const TGrand& n) {
  std::string s = std::to_string(n.back());
  for (std::size_t i = n.size() - 1; i-- > 0;) {
    std::string t = std::to_string(n[i]);
    s.append(9 - t.size(), '0').append(t);
  }
  return s;
}

// Développement exact de |x| (fini, non nul) : |x| = m × 2^e = (m × 5^-e) × 10^e pour e < 0.
TDecimal Developpe(double x) {
  int e;
  double f = std::frexp(std::fabs(x), &e);
  auto m = static_cast<uint64_t>(std::ldexp(f, 53));
  e -= 53;
  while (e < 0 && (m & 1) == 0) {
    m >>= 1;
    ++e;
  }
  TGrand n{uint32_t(m % Base), uint32_t(m / Base % Base), uint32_t(m / Base / Base)};
  while (n.size() > 1 && n.back() == 0) n.pop_back();
  int decalage = 0;  // |x| = n × 10^-decalage
  if (e >= 0) {
    for (; e >= 31; e -= 31) Multiplie(n, 1u << 31);
    Multiplie(n, 1u << e);
  } else {
    decalage = -e;
    int k = decalage;
    for (; k >= 13; k -= 13) Multiplie(n, 1220703125u);  // 5^13
    uint32_t reste = 1;
    while (k-- > 0) reste *= 5;
    Multiplie(n, reste);
  }
  std::string tous = EnChiffres(n);
  TDecimal d;
  d.exposant = int(tous.size()) - 1 - decalage;
  d.chiffres = tous.substr(0, ChiffresSignificatifs);
  return d;
}

// Ajoute 1 à un entier écrit en décimal (vide : 0).
void Incremente(std::string& s) {
  std::size_t i = s.size();
  while (i > 0 && s[i - 1] == '9') s[--i] = '0';
  if (i == 0)
    s.insert(s.begin(), '1');
  else
    ++s[i - 1];
}

// Chiffre de rang i (0 : le premier significatif), 0 hors des 18 gardés.
bool ArrondiHaut(const TDecimal& d, long i) {
  return i >= 0 && i < long(d.chiffres.size()) && d.chiffres[i] >= '5';
}

// |x| en virgule fixe avec ce nombre de décimales, sans signe.
std::string Fixe(const TDecimal& d, unsigned decimales) {
  // round(|x| × 10^decimales) : les chiffres de rang 0 à n - 1, puis l'arrondi sur le rang n.
  long n = long(d.exposant) + long(decimales) + 1;
  std::string s;
  if (n > 0) {
    s = d.chiffres.substr(0, std::size_t(n));
    s.resize(std::size_t(n), '0');
  }
  if (ArrondiHaut(d, n)) Incremente(s);
  s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
  if (s.size() < decimales + 1) s.insert(0, decimales + 1 - s.size(), '0');
  if (decimales == 0) return s;
  return s.substr(0, s.size() - decimales) + "." + s.substr(s.size() - decimales);
}

// Forme à exposant qui remplit exactement le champ : « 2.0E+0036 » sur 10 caractères.
std::string AExposant(TDecimal d, bool negatif, unsigned largeur) {
  std::size_t total = 1 + std::max(1u, largeur > 9 ? largeur - 9 : 0u);
  std::string s = d.chiffres.substr(0, total);
  s.resize(total, '0');
  if (ArrondiHaut(d, long(total))) {
    Incremente(s);
    if (s.size() > total) {  // 9,99… devenu 10,0…
      s.pop_back();
      ++d.exposant;
    }
  }
  std::string e = std::to_string(std::abs(d.exposant));
  e.insert(0, 4 - std::min<std::size_t>(4, e.size()), '0');
  return std::string(negatif ? "-" : " ") + s[0] + "." + s.substr(1) + "E" +
         (d.exposant < 0 ? "-" : "+") + e;
}

std::string CadreADroite(std::string s, unsigned largeur) {
  if (s.size() < largeur) s.insert(0, largeur - s.size(), ' ');
  if (s.size() > Coupe) s.resize(Coupe);
  return s;
}

// Chemin rapide, sans grand entier : le texte de x à d décimales, sans cadrage, écrit à la fin
// de t ; rend sa longueur, ou 0 si d > 13 ou si R = round(|x| × 10^d) n'est pas sous 10^17.
// Exact : |x| = m × 2^e (m < 2^53), donc R = (m × 5^d + 2^(k-1)) >> k en entiers, k = -(e + d).
// Sous 10^17, la partie entière de |x| × 10^d a 17 chiffres au plus : eux et le suivant, qui
// décide l'arrondi, sont parmi les 18 gardés, donc R est aussi l'arrondi sur 18 chiffres.
// m × 5^d (5^d < 2^31) tient en a × 2^32 + b (a < 2^53, b < 2^32) ; |x| × 10^d < 10^17 en double
// (arrondi monotone) borne le résultat sous 2^57 : rien ne déborde.
std::size_t FixeRapide(double x, unsigned d, char (&t)[24]) {
  static constexpr double Puissances[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,
                                          1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};
  constexpr uint64_t Limite = 100000000000000000;  // 10^17
  if (d > 13 || !(std::fabs(x) * Puissances[d] < 1e17)) return 0;  // NaN, infinis compris
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const int exposant = int(bits >> 52 & 0x7ff);
  uint64_t m = bits & ((uint64_t(1) << 52) - 1);
  if (exposant != 0) m |= uint64_t(1) << 52;
  uint32_t cinq = 1;
  for (unsigned i = 0; i < d; ++i) cinq *= 5;
  const int k = (exposant != 0 ? 1075 - exposant : 1074) - int(d);
  uint64_t r;
  if (k <= 0) {
    r = (m * cinq) << -k;  // |x| × 10^d entier, sous 2^57
  } else {
    const uint64_t bas = (m & 0xffffffff) * cinq;
    const uint64_t a = (m >> 32) * cinq + (bas >> 32), b = bas & 0xffffffff;
    if (k <= 32)
      r = (a << (32 - k)) + ((b + (uint64_t(1) << (k - 1))) >> k);
    else if (k < 87)  // b < 2^32 ne touche pas au quotient
      r = (a + (uint64_t(1) << (k - 33))) >> (k - 32);
    else  // m × 5^d < 2^85 : moins de la moitié
      r = 0;
  }
  if (r >= Limite) return 0;
  char* p = std::end(t);
  unsigned n = 0;
  do {
    *--p = char('0' + r % 10);
    r /= 10;
    if (++n == d) *--p = '.';
  } while (r != 0 || n <= d);
  if (x < 0) *--p = '-';  // -0 s'écrit sans signe, -0.0001 en « -0.000 »
  return std::size_t(std::end(t) - p);
}

std::string Formate(double x, unsigned largeur, unsigned decimales) {
  char t[24];
  if (std::size_t n = FixeRapide(x, decimales, t)) {
    std::string s(largeur > n ? largeur - n : 0, ' ');
    return s.append(std::end(t) - n, n);
  }
  if (std::isnan(x)) return CadreADroite("NAN", largeur);
  if (std::isinf(x)) return CadreADroite(x < 0 ? "-INF" : "+INF", largeur);
  bool negatif = x < 0;  // -0 s'écrit sans signe
  TDecimal d;
  if (x != 0) d = Developpe(x);
  if (std::fabs(x) < 0x1p120) {
    std::string s = Fixe(d, std::min(decimales, DecimalesUtiles));
    if (negatif) s.insert(0, "-");
    // La coupe à 20 caractères ne doit pas ôter de chiffre avant le point : sinon la valeur
    // affichée serait d'un autre ordre de grandeur ; la forme à exposant prend alors le relais.
    if (std::min(s.find('.'), s.size()) <= Coupe) return CadreADroite(s, largeur);
  }
  return AExposant(d, negatif, largeur);
}

bool EstBlanc(char c) { return c == ' ' || c == '\t'; }

bool EstChiffre(char c, bool hexa) {
  if (c >= '0' && c <= '9') return true;
  return hexa && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

}  // namespace

std::string TexteEntier(int32_t n) { return std::to_string(n); }

std::string TexteReel(double x, uint16_t decimales) { return Formate(x, 10, decimales); }

std::string TexteReelCourt(double x) {
  char t[24];
  // Sans blanc et de 19 caractères au plus : rien à ôter ni à couper.
  if (std::size_t n = FixeRapide(x, 8, t)) return std::string(std::end(t) - n, n);
  std::string s = Formate(x, 20, 8);
  auto blanc = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  auto debut = std::find_if_not(s.begin(), s.end(), blanc);
  auto fin = std::find_if_not(s.rbegin(), s.rend(), blanc).base();
  return debut < fin ? std::string(debut, fin) : std::string();
}

// Lecture partielle : la valeur des chiffres lus avant le premier caractère qui ne convient
// pas, avec son signe ; la valeur d'un texte décimal ou hexadécimal au-delà de 32 bits est
// celle de ses chiffres (arrondie au double le plus proche, bornée au plus grand double).
double EntierDeTexte(std::string_view texte) {
  std::size_t i = 0;
  const std::size_t n = texte.size();
  while (i < n && EstBlanc(texte[i])) ++i;
  bool hexa = false, negatif = false;
  std::string_view reste = texte.substr(i);
  if (reste.starts_with('$') || reste.starts_with('x') || reste.starts_with('X')) {
    hexa = true;
    i += 1;
  } else if (reste.starts_with("0x") || reste.starts_with("0X")) {
    hexa = true;
    i += 2;
  } else if (reste.starts_with('+') || reste.starts_with('-')) {
    negatif = reste[0] == '-';
    i += 1;
  }
  std::size_t debut = i;
  while (i < n && EstChiffre(texte[i], hexa)) ++i;
  if (i == debut) return 0;
  double valeur = 0;
  auto [fin, erreur] = std::from_chars(texte.data() + debut, texte.data() + i, valeur,
                                       hexa ? std::chars_format::hex : std::chars_format::fixed);
  if (erreur == std::errc::result_out_of_range) valeur = DBL_MAX;
  if (valeur == 0) return 0;
  return negatif ? -valeur : valeur;
}

std::optional<uint64_t> Numero(std::string_view texte) {
  uint64_t n = 0;
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
  if (texte.empty() || erreur != std::errc() || fin != texte.data() + texte.size()) return std::nullopt;
  return n;
}

}  // namespace common
