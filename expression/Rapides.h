// Chemins rapides des étapes d'un programme : chacun rend exactement ce que rend la routine
// contrôlée qu'il remplace (mêmes bits), sans entrer dans la trace, et seulement quand cette
// routine ne signalerait rien ; sinon il appelle la routine elle-même, qui trace, garde et
// signale comme dans le parcours de l'arbre.
//
// En double plutôt qu'en précision étendue, quand le calcul étendu est exact (un seul arrondi,
// le même) :
// - produit par une constante dont la mantisse impaire tient sur 11 bits : 53 + 11 ≤ 64 bits ;
// - quotient par une telle constante, de résultat normal : x/c tombe à plus de 1/(2c') d'un
//   milieu de doubles (c' la mantisse impaire, < 2^11), bien plus loin que le demi-pas du
//   calcul étendu (2^-12 pas du double) : le premier arrondi ne fabrique aucun faux milieu ;
// - somme de deux opérandes dont les grandeurs sont à moins de 2^10 l'une de l'autre : le
//   résultat tient sur 53 + 10 + 1 bits.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "runtime/Reels.h"

namespace expression::rapide {

using Etendu = long double;

// Un opérande constant et les bornes de ses chemins rapides, calculées à la compilation.
struct TConstante {
  double valeur = 0;
  double borne = -1;       // produit ou quotient : |x| ≤ borne ne peut pas échouer
  double bas = INFINITY;   // somme en double : bas ≤ |x| ≤ haut
  double haut = -INFINITY;
  bool exacte = false;     // mantisse impaire sur 11 bits au plus
};

// Prépare c pour un produit (quotient vrai : pour un quotient x / c).
TConstante PrepareProduit(double c, bool quotient);
// Prépare c pour une somme ou une différence.
TConstante PrepareSomme(double c);
// Borne du chemin rapide de x^n, n de 1 à 15 : tous les produits restent sous 3e18.
double BornePuissance(int n);

// Chaque chemin rapide reçoit « lent », appelé avec ses opérandes (sans la constante) pour
// rendre le résultat de la routine complète quand le chemin rapide ne peut pas décider.

// x + y sans garde à vérifier (|x|, |y| ≤ 4e36) : vrai et r reçoit la somme de AddReal.
[[gnu::always_inline]] inline bool SommeSansGarde(double x, double y, double& r) {
  const double a = std::fabs(x), b = std::fabs(y);
  if (!(a <= 4e36 && b <= 4e36)) return false;
  r = a <= b * 1024 && b <= a * 1024 ? x + y : static_cast<double>(static_cast<Etendu>(x) + y);
  return true;
}

template <class TLent>
[[gnu::always_inline]] inline double Somme(double x, double y, TLent lent) {
  double r;
  return SommeSansGarde(x, y, r) ? r : lent(x, y);
}

// x - y, calculé par SubReal comme x + (-y).
template <class TLent>
[[gnu::always_inline]] inline double Difference(double x, double y, TLent lent) {
  double r;
  return SommeSansGarde(x, -y, r) ? r : lent(x, y);
}

template <class TLent>
[[gnu::always_inline]] inline double Produit(double x, double y, TLent lent) {
  if (std::fabs(x) <= 3e18 && std::fabs(y) <= 3e18)
    return static_cast<double>(static_cast<Etendu>(x) * y);
  return lent(x, y);
}

template <class TLent>
[[gnu::always_inline]] inline double Quotient(double x, double y, TLent lent) {
  const double b = std::fabs(y);
  if (b >= 1 && b <= DBL_MAX && std::fabs(x) <= DBL_MAX)
    return static_cast<double>(static_cast<Etendu>(x) / y);
  return lent(x, y);
}

// x + c ou c + x, préparée par PrepareSomme(c) ; x - c, préparée par PrepareSomme(-c).
template <class TLent>
[[gnu::always_inline]] inline double SommeConstante(double x, const TConstante& c, TLent lent) {
  const double a = std::fabs(x);
  if (a <= c.haut && a >= c.bas) return x + c.valeur;
  if (a <= 4e36 && c.borne >= 0) return static_cast<double>(static_cast<Etendu>(x) + c.valeur);
  return lent(x);
}

// x × c ou c × x, préparée par PrepareProduit(c, false).
template <class TLent>
[[gnu::always_inline]] inline double ProduitConstante(double x, const TConstante& c, TLent lent) {
  if (std::fabs(x) <= c.borne) {
    if (c.exacte) [[likely]]
      return x * c.valeur;
    return static_cast<double>(static_cast<Etendu>(x) * c.valeur);
  }
  return lent(x);
}

// x / c, préparée par PrepareProduit(c, true).
template <class TLent>
[[gnu::always_inline]] inline double QuotientConstante(double x, const TConstante& c, TLent lent) {
  if (std::fabs(x) <= c.borne) {
    if (c.exacte) [[likely]] {
      const double q = x / c.valeur;
      if (std::fabs(q) >= 0x1p-1021) return q;
    }
    return static_cast<double>(static_cast<Etendu>(x) / c.valeur);
  }
  return lent(x);
}

// x^n, n entier de 1 à 15, borne = BornePuissance(n) : les produits de PuissReal.
template <class TLent>
[[gnu::always_inline]] inline double PuissanceNaturelle(double x, int n, double borne, TLent lent) {
  if (std::fabs(x) <= borne) {
    double r = x;
    for (int i = 1; i < n; ++i) r = static_cast<double>(static_cast<Etendu>(r) * x);
    return r;
  }
  return lent(x);
}

// MaxReal et MinReal, sans trace.
inline double Maximum(double x, double y) { return x > y || std::isnan(x) ? x : y; }
inline double Minimum(double x, double y) { return x > y || std::isnan(y) ? y : x; }

template <class TLent>
[[gnu::always_inline]] inline double Racine(double x, TLent lent) {
  if (x >= 0 && x <= DBL_MAX) return static_cast<double>(std::sqrt(static_cast<Etendu>(x)));
  return lent(x);
}

template <class TLent>
[[gnu::always_inline]] inline double Carre(double x, TLent lent) {
  if (std::fabs(x) <= 3e18) {
    const Etendu a = std::fabs(static_cast<Etendu>(x));
    return static_cast<double>(a * a);
  }
  return lent(x);
}

// Ln accepte x > 1e-37 (en précision étendue) ; 2e-37 laisse une marge sûre.
template <class TLent>
[[gnu::always_inline]] inline double Logarithme(double x, TLent lent) {
  if (x >= 2e-37 && x <= DBL_MAX) return static_cast<double>(std::log(static_cast<Etendu>(x)));
  return lent(x);
}

// Exp calcule sans ramener à 0 pour |x| < ln(1e37) = 85,19… .
template <class TLent>
[[gnu::always_inline]] inline double Exponentielle(double x, TLent lent) {
  if (x > -85 && x < 85) return static_cast<double>(std::exp(static_cast<Etendu>(x)));
  return lent(x);
}

}  // namespace expression::rapide
