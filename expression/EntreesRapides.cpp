#include "expression/EntreesRapides.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <utility>

#include "expression/Etapes.h"
#include "expression/Execution.h"

namespace expression::programme {

namespace {

using rapide::TConstante;

// Genre d'une étape par une constante fixée : 1 somme ou différence, 2 produit, 3 quotient ;
// 0 pour les autres.
int GenreFixe(uint8_t code) {
  switch (code) {
    case SommeFixeD:
    case SommeFixeG:
    case DifferenceFixeD:
      return 1;
    case ProduitFixeD:
    case ProduitFixeG:
      return 2;
    case QuotientFixeD:
      return 3;
    default:
      return 0;
  }
}

// Une étape de chaîne : vrai si son chemin rapide a décidé.
template <int Genre>
[[gnu::always_inline]] inline bool PasRapide(const TEtape& e, double& acc) {
  bool lent = false;
  const double r = Fixe<Genre>(e, acc, [&lent](double) { return lent = true, 0.0; });
  acc = r;
  return !lent;
}

// Le premier paramètre suivi d'une à trois étapes fixées, de genres G1, G2, G3 (0 : absente), sans
// boucle ni aiguillage ni appel : à la première étape que son chemin rapide ne décide pas, la
// boucle reprend à cette étape.
template <int G1, int G2, int G3>
double Chaine(const TEtape* e, double x, const TVariables& v, TTraceDifferee t) {
  double acc = x;
  double avant = acc;
  if (!PasRapide<G1>(e[1], acc)) [[unlikely]] return Reprise(e + 1, avant, v, t);
  if constexpr (G2 != 0) {
    avant = acc;
    if (!PasRapide<G2>(e[2], acc)) [[unlikely]] return Reprise(e + 2, avant, v, t);
  }
  if constexpr (G3 != 0) {
    avant = acc;
    if (!PasRapide<G3>(e[3], acc)) [[unlikely]] return Reprise(e + 3, avant, v, t);
  }
  return acc;
}

// Une chaîne dont toutes les étapes ont un chemin en double a ses intervalles directs : pour x
// dedans, chaque étape prend ce chemin, vérifié à la compilation (Directe), et la chaîne se
// calcule sans aucun test. Ils sont rangés dans l'étape de chargement du paramètre, dont la
// constante ne sert pas : [bas, haut] et [valeur, borne], vides sinon.
template <int Genre>
[[gnu::always_inline]] inline double EnDouble(const TEtape& e, double a) {
  if constexpr (Genre == 1) return a + e.constante.valeur;
  if constexpr (Genre == 2) return a * e.constante.valeur;
  if constexpr (Genre == 3) return a / e.constante.valeur;
}

template <int G1, int G2, int G3>
double Directe(const TEtape* e, double x, const TVariables& v, TTraceDifferee t) {
  const TConstante& d = e[0].constante;
  if ((x >= d.bas && x <= d.haut) || (x >= d.valeur && x <= d.borne)) [[likely]] {
    double acc = EnDouble<G1>(e[1], x);
    if constexpr (G2 != 0) acc = EnDouble<G2>(e[2], acc);
    if constexpr (G3 != 0) acc = EnDouble<G3>(e[3], acc);
    return acc;
  }
  return Chaine<G1, G2, G3>(e, x, v, t);
}

template <template <int, int, int> class TEntrees, int G1, int G2>
constexpr std::array<TProgrammeFormule::TEntree, 4> Entrees3() {
  if constexpr (G2 == 0)
    return {TEntrees<G1, 0, 0>::f, nullptr, nullptr, nullptr};
  else
    return {TEntrees<G1, G2, 0>::f, TEntrees<G1, G2, 1>::f, TEntrees<G1, G2, 2>::f,
            TEntrees<G1, G2, 3>::f};
}

template <template <int, int, int> class TEntrees, int G1>
constexpr std::array<std::array<TProgrammeFormule::TEntree, 4>, 4> Entrees2() {
  return {Entrees3<TEntrees, G1, 0>(), Entrees3<TEntrees, G1, 1>(), Entrees3<TEntrees, G1, 2>(),
          Entrees3<TEntrees, G1, 3>()};
}

template <int G1, int G2, int G3>
struct TChaine {
  static constexpr TProgrammeFormule::TEntree f = Chaine<G1, G2, G3>;
};
template <int G1, int G2, int G3>
struct TDirecte {
  static constexpr TProgrammeFormule::TEntree f = Directe<G1, G2, G3>;
};

// Chaines[G1 - 1][G2][G3], et de même Directes.
constexpr std::array<std::array<std::array<TProgrammeFormule::TEntree, 4>, 4>, 3> Chaines = {
    Entrees2<TChaine, 1>(), Entrees2<TChaine, 2>(), Entrees2<TChaine, 3>()};
constexpr std::array<std::array<std::array<TProgrammeFormule::TEntree, 4>, 4>, 3> Directes = {
    Entrees2<TDirecte, 1>(), Entrees2<TDirecte, 2>(), Entrees2<TDirecte, 3>()};

// ---- Intervalles directs d'une chaîne.

struct TIntervalle {
  double bas, haut;
};
using TIntervalles = std::vector<TIntervalle>;

// Valeurs d'entrée où l'étape fixée e prend son chemin en double (vide s'il n'y en a pas).
TIntervalles CheminDouble(const TEtape& e, int genre) {
  const TConstante& k = e.constante;
  if (genre == 1) {
    if (!(k.bas <= k.haut)) return {};
    return {{-k.haut, -k.bas}, {k.bas, k.haut}};
  }
  if (!k.exacte || !(k.borne >= 0)) return {};
  if (genre == 2) return {{-k.borne, k.borne}};
  // Quotient de résultat normal : |x| ≥ 2^-1020 |c| le garantit, vérifié ensuite.
  const double m = 0x1p-1020 * std::fabs(k.valeur);
  if (!(m <= k.borne)) return {};
  return {{-k.borne, -m}, {m, k.borne}};
}

// Antécédent approché de y par l'étape en double.
double Antecedent(const TEtape& e, int genre, double y) {
  const double c = e.constante.valeur;
  return genre == 1 ? y - c : genre == 2 ? y / c : y * c;
}

// Intervalle resserré d'une part infime de sa grandeur : les antécédents approchés y restent.
TIntervalle Resserre(double a, double b) {
  if (a > b) std::swap(a, b);
  return {a + std::fabs(a) * 0x1p-40 + 0x1p-1060, b - std::fabs(b) * 0x1p-40 - 0x1p-1060};
}

// Vrai si, pour tout x de [bas, haut], chaque étape prend son chemin en double : l'image d'un
// intervalle par une étape en double est l'intervalle des images de ses bornes (arrondi
// monotone), qui doit tenir dans un seul intervalle du chemin.
bool Verifie(const TEtape* e, const int* genres, int n, double bas, double haut) {
  if (!(bas <= haut)) return false;
  for (int i = 0; i < n; ++i) {
    bool dedans = false;
    for (const TIntervalle& j : CheminDouble(e[i], genres[i]))
      if (j.bas <= bas && haut <= j.haut) dedans = true;
    if (!dedans) return false;
    const double c = e[i].constante.valeur;
    double a, b;
    if (genres[i] == 1) {
      a = bas + c, b = haut + c;
    } else if (genres[i] == 2) {
      a = bas * c, b = haut * c;
    } else {
      a = bas / c, b = haut / c;
    }
    if (a > b) std::swap(a, b);
    // Un quotient doit rester normal sur tout l'intervalle, sans passer par zéro.
    if (genres[i] == 3 && !(a >= 0x1p-1021 || b <= -0x1p-1021)) return false;
    bas = a, haut = b;
  }
  return true;
}

// Intervalles directs de la chaîne (étapes e[0..n-1]), au plus deux, les plus larges.
std::vector<TIntervalle> IntervallesDirects(const TEtape* e, const int* genres, int n) {
  TIntervalles ensemble{{-DBL_MAX, DBL_MAX}};
  for (int i = 0; i < n; ++i) {
    TIntervalles domaine;  // chemin de l'étape i, ramené aux valeurs de x
    for (TIntervalle j : CheminDouble(e[i], genres[i])) {
      for (int k = i - 1; k >= 0; --k)
        j = {Antecedent(e[k], genres[k], j.bas), Antecedent(e[k], genres[k], j.haut)};
      domaine.push_back(Resserre(j.bas, j.haut));
    }
    TIntervalles suite;
    for (const TIntervalle& a : ensemble)
      for (const TIntervalle& b : domaine) {
        const TIntervalle c{std::max(a.bas, b.bas), std::min(a.haut, b.haut)};
        if (c.bas <= c.haut) suite.push_back(c);
      }
    ensemble = std::move(suite);
  }
  std::sort(ensemble.begin(), ensemble.end(), [](const TIntervalle& a, const TIntervalle& b) {
    return a.haut - a.bas > b.haut - b.bas;
  });
  TIntervalles retenus;
  for (const TIntervalle& j : ensemble)
    if (retenus.size() < 2 && Verifie(e, genres, n, j.bas, j.haut)) retenus.push_back(j);
  return retenus;
}

// Entrée d'une variable seule.
double Variable(const TEtape* e, double, const TVariables& v, TTraceDifferee) {
  return v[e[0].indice];
}

// Entrée du premier paramètre seul.
double PremierParametre(const TEtape*, double x, const TVariables&, TTraceDifferee) { return x; }

}  // namespace

TProgrammeFormule::TEntree Entree(std::vector<TEtape>& etapes, int parametre) {
  // Une variable seule, une chaîne, sinon la boucle, qui s'arrête à Fin.
  const size_t n = etapes.size() - 1;
  if (etapes[0].code != ChargeVariable) return Boucle;
  if (n == 1) return etapes[0].indice == parametre ? PremierParametre : Variable;
  if (etapes[0].indice != parametre) return Boucle;
  int genres[3] = {0, 0, 0};
  for (size_t i = 1; i < n; ++i)
    if (i > 3 || (genres[i - 1] = GenreFixe(etapes[i].code)) == 0) return Boucle;
  const TIntervalles directs = IntervallesDirects(&etapes[1], genres, static_cast<int>(n - 1));
  if (directs.empty()) return Chaines[genres[0] - 1][genres[1]][genres[2]];
  TConstante& d = etapes[0].constante;
  d.bas = directs[0].bas;
  d.haut = directs[0].haut;
  d.valeur = directs.size() > 1 ? directs[1].bas : INFINITY;
  d.borne = directs.size() > 1 ? directs[1].haut : -INFINITY;
  return Directes[genres[0] - 1][genres[1]][genres[2]];
}

}  // namespace expression::programme
