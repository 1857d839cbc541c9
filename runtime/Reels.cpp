// Arithmétique réelle contrôlée. Gardes, constantes et formules en précision étendue
// (long double) ; le résultat est arrondi une seule fois, au retour.
//
// Opérandes non finis : un NaN (une voie débranchée) traverse toutes les routines sans rien
// signaler et donne NaN, la garde qu'il ferait échouer le laissant passer ; une routine gardée
// refuse un opérande infini par sa première garde (même code, même message, même valeur de
// substitution), comme un débordement ; les routines sans garde propre suivent l'IEEE.
#include "runtime/Reels.h"

#include <cmath>
#include <cstdint>

#include "runtime/Module.h"

namespace runtime {

namespace {

using Etendu = long double;

const Etendu Limite = 1e37L;
const Etendu LimiteBasse = 1e-37L;
const Etendu Seuil07 = 0.7L;
const Etendu Pi = 3.141592653589793238462643383279502884L;
const Etendu DemiPi = Pi / 2;
const Etendu LnLimite = std::log(Limite);  // 85.19564844…

// Encadre le corps d'une routine tracée : DebutModule à l'entrée, FinModule à chaque sortie.
// Un arrêt fatal ne revient pas : FinModule n'est alors pas appelé.
class TTrace {
 public:
  TTrace(int32_t code, const char* nom) { DebutModule(code, nom); }
  ~TTrace() { FinModule(); }
  TTrace(const TTrace&) = delete;
  TTrace& operator=(const TTrace&) = delete;
};

bool Fini(Etendu x) { return std::isfinite(x); }

bool EstEntier(double y) { return std::isfinite(y) && y == std::trunc(y); }

// Vrai quand Ln accepte x (x > 1e-37, fini).
bool LnAccepte(Etendu x) { return x > LimiteBasse && Fini(x); }

// Vrai quand Exp(x) se calcule sans erreur et n'est pas ramené à 0.
bool ExpNormal(Etendu x) { return x < LnLimite && x >= -LnLimite; }

// Vrai quand la garde de MultReal refuserait le produit de x et y finis.
bool ProduitDeborde(double x, double y) {
  const Etendu a = std::fabs(Etendu(x)), b = std::fabs(Etendu(y));
  return a > 1 && b > 1 && b >= Limite * (1 / a);
}

// x puissance m (m ≥ 1 entier, éventuellement au-delà de 32 bits) par produits gardés :
// multiplications répétées jusqu'à 15, élévations au carré au-delà. Au premier produit qui
// échoue le résultat vaut 0 et le reste : inutile de poursuivre.
double PuissanceNaturelle(double x, double m) {
  double r = 1;
  if (m <= 15) {
    for (int i = 0; i < static_cast<int>(m); ++i) r = MultReal(r, x);
    return r;
  }
  double b = x;
  for (;;) {  // au plus 1024 tours : m est un double
    if (std::fmod(m, 2) == 1) {
      r = MultReal(r, b);
      if (r == 0) return 0;
    }
    m = std::floor(m / 2);
    if (m == 0) return r;
    b = MultReal(b, b);
    if (b == 0) return 0;  // le bit de tête reste à appliquer : le produit sera 0
  }
}

// x fini puissance m (m > 15 entier) par les produits de PuissanceNaturelle, sans rien
// signaler : faux dès qu'un produit passerait la garde de MultReal ; sinon p reçoit la
// puissance, la même que celle des produits gardés.
bool PuissanceSansDebordement(double x, double m, double& p) {
  double r = 1;
  double b = x;
  for (;;) {  // au plus 1024 tours : m est un double
    if (std::fmod(m, 2) == 1) {
      if (ProduitDeborde(r, b)) return false;
      r = static_cast<double>(Etendu(r) * b);
    }
    m = std::floor(m / 2);
    if (m == 0) break;
    if (ProduitDeborde(b, b)) return false;
    b = static_cast<double>(Etendu(b) * b);
  }
  p = r;
  return true;
}

// x puissance n, n entier quelconque (fini) : 1/x^|n| pour n < 0, sans négation débordante.
double PuissanceEntiere(double x, double n) {
  if (n == 0) return std::isnan(x) ? x : 1;
  if (n > 0) return PuissanceNaturelle(x, n);
  return DivReal(1, PuissanceNaturelle(x, -n));
}

}  // namespace

double SommeGardee(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  Etendu a = x, b = y;
  if (a < 0) {
    if (!Fini(a) || !Fini(b) || b < -Limite - a) {
      SignaleErreur(1, "Débordement arithmétique réel inferieur");
      return 0;
    }
  } else if (!Fini(a) || !Fini(b) || b > Limite - a) {
    SignaleErreur(1, "Débordement arithmétique réel superieur");
    return 0;
  }
  return static_cast<double>(a + b);
}

double ProduitGardee(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return x * y;
  Etendu a = std::fabs(Etendu(x)), b = std::fabs(Etendu(y));
  if (!Fini(a) || !Fini(b) || ProduitDeborde(x, y)) {
    SignaleErreur(2, "Débordement arithmétique réel ");
    return 0;
  }
  return static_cast<double>(Etendu(x) * y);
}

double QuotientGardee(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return x / y;  // NaN/0 compris
  Etendu a = std::fabs(Etendu(x)), b = std::fabs(Etendu(y));
  if (b == 0) {
    SignaleErreur(3, "division réelle par zéro");
    return 0;
  }
  if (!Fini(a) || !Fini(b) || (b < 1 && a >= b * Limite)) {
    SignaleErreur(3, "débordement arithmétique réel");
    return 0;
  }
  return static_cast<double>(Etendu(x) / y);
}

double ModReal(double x, double y) {
  double q = DivReal(x, y);
  double e = std::trunc(q);
  // Un q négatif entier est déjà le bon quotient : ôter 1 ne vaut que s'il a une partie
  // fractionnaire (sinon ModReal(-6, 3) rendrait le diviseur).
  if (q < 0 && e != q) e -= 1;
  return SubReal(x, MultReal(y, e));
}

double PuissReal(double x, double y) {
  TTrace t(15, "PuissReal");
  if (std::isnan(x) || std::isnan(y)) return x + y;  // NaN^0 et 1^NaN compris
  // Tout exposant entier passe par les produits gardés : exact, et défini pour x < 0.
  if (EstEntier(y)) {
    if (std::fabs(y) <= 15) return PuissEntiere(x, static_cast<int32_t>(y));
    // Exposant négatif : une puissance |x|^|y| au-delà de la garde donne un résultat sous
    // 1e-37, ramené à 0 sans erreur, comme Exp le fait par le logarithme ; +0 quel que soit
    // le signe de x, comme la valeur de substitution. Un infini reste refusé par les produits.
    if (y < 0 && Fini(x)) {
      double p;
      if (!PuissanceSansDebordement(x, -y, p)) return 0;
      return DivReal(1, p);
    }
    return PuissanceEntiere(x, y);
  }
  if (x == 0 && y > 0) return 0;
  return Exp(MultReal(y, Ln(x)));
}

double PuissEntiere(double x, int32_t n) { return PuissanceEntiere(x, n); }

// NaN si l'un des deux l'est ; à égalité, le second pour MaxReal, le premier pour MinReal.
double MaxReal(double x, double y) { return x > y || std::isnan(x) ? x : y; }

double MinReal(double x, double y) { return x > y || std::isnan(y) ? y : x; }

double Sqr(double x) {
  TTrace t(4, "Sqr");
  Etendu a = std::fabs(Etendu(x));
  if (!(a <= 1 || a < Limite * (1 / a))) {  // NaN et infinis échouent
    if (std::isnan(x)) return x;
    SignaleErreur(4, "débordement arithmétique réel");
    return 0;
  }
  return static_cast<double>(a * a);
}

double Sqrt(double x) {
  TTrace t(5, "Sqrt");
  Etendu a = x;
  if (!(a >= 0 && Fini(a))) {
    if (std::isnan(x)) return x;
    SignaleErreur(5, "Racine carrée d'un nombre négatif");
    return 0;
  }
  return static_cast<double>(std::sqrt(a));
}

double Ln(double x) {
  TTrace t(6, "Ln");
  if (!LnAccepte(x)) {
    if (std::isnan(x)) return x;
    SignaleErreur(6, "Logarithme d'un nombre négatif ou nul");
    return 0;
  }
  return static_cast<double>(std::log(Etendu(x)));
}

double LOG(double x) {
  TTrace t(6, "LOG");
  Etendu l = Ln(x);
  Etendu l10 = Ln(10);
  // Le logarithme décimal direct évite le quotient de deux logarithmes arrondis.
  if (LnAccepte(x)) return static_cast<double>(std::log10(Etendu(x)));
  return static_cast<double>(l / l10);
}

double Exp(double x) {
  TTrace t(7, "Exp");
  Etendu a = x;
  if (!(a < LnLimite)) {
    if (std::isnan(x)) return x;
    SignaleErreur(7, "Débordement arithmétique réel");
    return 0;
  }
  if (a < -LnLimite) return 0;
  return static_cast<double>(std::exp(a));
}

double ACh(double x) {
  TTrace t(8, "ACh");
  Etendu a = x;
  if (!(a >= 1 && Fini(a))) {
    if (std::isnan(x)) return x;
    SignaleErreur(8, "Débordement arithmétique réel");
    return 0;
  }
  return static_cast<double>(std::log((1 + std::sqrt(1 - 1 / a / a)) * a / 2) + std::log(2.0L));
}

double ACos(double x) {
  TTrace t(9, "ACos");
  Etendu a = x;
  if (std::fabs(a) < Seuil07) return static_cast<double>(DemiPi - ASin(x));
  if (a <= 0) return static_cast<double>(Pi - ACos(-x));
  if (!(a <= 1)) {  // au-delà de 1, +inf et NaN
    if (std::isnan(x)) return x;
    SignaleErreur(9, "Débordement arithmétique réel");
    return 0;
  }
  return static_cast<double>(std::atan(std::sqrt(1 / a / a - 1)));
}

double ASin(double x) {
  TTrace t(10, "ASin");
  Etendu a = x;
  // Au-delà de 0,7, infinis et NaN compris : par ACos, qui refuse l'un et laisse passer l'autre.
  if (std::fabs(a) <= Seuil07) return static_cast<double>(std::atan(a / std::sqrt(1 - a * a)));
  return static_cast<double>(DemiPi - ACos(x));
}

double ATh(double x) {
  TTrace t(11, "ATh");
  double l = Ln(DivReal(AddReal(x, 1), SubReal(1, x)));
  // Pour |x| < 1 toutes les routines emboîtées réussissent ; log1p garde alors tous les
  // chiffres près de 0, où le quotient (1 + x)/(1 - x) les perd.
  Etendu a = x;
  if (std::fabs(a) < 1) return static_cast<double>(0.5L * std::log1p(2 * a / (1 - a)));
  return static_cast<double>(0.5L * l);
}

double Ch(double x) {
  TTrace t(12, "Ch");
  Etendu p = Exp(x), m = Exp(-x);
  return static_cast<double>(p / 2 + m / 2);
}

double Sh(double x) {
  TTrace t(13, "Sh");
  Etendu p = Exp(x), m = Exp(-x);
  Etendu a = std::fabs(Etendu(x));
  if (a < LnLimite) {
    // Les deux exponentielles ont réussi : sinh par expm1, juste aussi près de 0.
    Etendu e = std::expm1(a);
    Etendu s = (e + e / (e + 1)) / 2;
    return static_cast<double>(x < 0 ? -s : s);
  }
  return static_cast<double>((p - m) / 2);
}

double Tg(double x) {
  TTrace t(14, "Tg");
  // sin et cos d'un infini sont NaN, que DivReal laisserait passer : l'infini va lui-même à
  // la garde, qui le refuse.
  if (std::isinf(x)) return DivReal(x, x);
  Etendu a = x;
  return DivReal(static_cast<double>(std::sin(a)), static_cast<double>(std::cos(a)));
}

double ASh(double x) {
  Etendu a = x;
  if (a > 1) return static_cast<double>(std::log(a) + std::log(1 + std::sqrt(1 / a / a + 1)));
  if (a < -1) return -ASh(-x);
  // |x| ≤ 1 (et NaN) : ln(|x| + √(x² + 1)) écrit avec log1p pour rester juste près de 0.
  Etendu b = std::fabs(a);
  Etendu r = std::log1p(b + b * b / (1 + std::sqrt(b * b + 1)));
  return static_cast<double>(std::signbit(a) ? -r : r);
}

double ATan(double x) { return static_cast<double>(std::atan(Etendu(x))); }

double Th(double x) {
  // Argument de Exp toujours ≤ 0 ; calculé en double, comme le reçoit Exp.
  bool positif = x >= 0;
  double z = positif ? -2 * x : 2 * x;
  Etendu e = Exp(z);
  if (ExpNormal(z)) {
    // Exp(z) calculé normalement : tanh par expm1, juste près de 0.
    Etendu m = std::expm1(Etendu(z));
    return static_cast<double>(positif ? -m / (2 + m) : m / (2 + m));
  }
  return static_cast<double>(positif ? (1 - e) / (1 + e) : (e - 1) / (e + 1));
}

double ValeurE() { return static_cast<double>(std::exp(1.0L)); }

}  // namespace runtime
