#include "expression/Programme.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string_view>

#include "expression/Tables.h"
#include "runtime/Module.h"

namespace expression {

namespace {

using rapide::TConstante;

// Opérations à deux opérandes et leur calcul ; l'autre opérande vient de la pile (toujours à
// gauche : évalué avant l'accumulateur), d'une variable ou d'une constante, à gauche (G) ou à
// droite (D) de l'accumulateur.
#define LUMO_OPERATIONS(X) \
  X(Somme)                 \
  X(Difference)            \
  X(Produit)               \
  X(Quotient)              \
  X(Puissance)             \
  X(Modulo)                \
  X(Maximum)               \
  X(Minimum)

enum TCode : uint8_t {
  Fin,  // dernière étape de tout programme
  ChargeConstante,
  ChargeVariable,
  Empile,
  Oppose,
  // Fonctions : les plus courantes en ligne, les autres par leur routine.
  FonctionAbs,
  FonctionSin,
  FonctionCos,
  FonctionInt,
  FonctionFrac,
  FonctionRacine,
  FonctionCarre,
  FonctionLn,
  FonctionExp,
  FonctionRoutine,
  // Opérande constant fixé à la compilation, préparé pour ses chemins rapides.
  SommeFixeD,
  SommeFixeG,
  DifferenceFixeD,
  ProduitFixeD,
  ProduitFixeG,
  QuotientFixeD,
  PuissanceFixeD,
#define LUMO_CODES(nom) nom##Pile, nom##VariableG, nom##VariableD, nom##ConstanteG, nom##ConstanteD,
  LUMO_OPERATIONS(LUMO_CODES)
#undef LUMO_CODES
};

// Premier code des cinq d'une opération, dans l'ordre de Operateurs (« +-*/^%>< »).
constexpr TCode PremierCode[NombreOperateurs] = {
    SommePile, DifferencePile, ProduitPile, QuotientPile,
    PuissancePile, ModuloPile, MaximumPile, MinimumPile,
};
constexpr int DecalagePile = 0, DecalageVariableG = 1, DecalageVariableD = 2, DecalageConstanteG = 3,
              DecalageConstanteD = 4;

// Profondeur de pile : 80 caractères ne peuvent en demander autant.
constexpr int TaillePile = 40;

// Code de l'étape d'une fonction d'indice i ; ChargeConstante (jamais employé ici) pour une
// fonction qui rend son argument.
TCode CodeFonction(int i) {
  static const std::array<TCode, NombreFonctions + 1> codes = [] {
    std::array<TCode, NombreFonctions + 1> c{};
    for (int k = 1; k <= NombreFonctions; ++k) {
      const std::string_view nom = NomsFonctions[k];
      c[k] = nom == "ABS"    ? FonctionAbs
             : nom == "SIN"  ? FonctionSin
             : nom == "COS"  ? FonctionCos
             : nom == "INT"  ? FonctionInt
             : nom == "FRAC" ? FonctionFrac
             : nom == "SQRT" ? FonctionRacine
             : nom == "SQR"  ? FonctionCarre
             : nom == "LN"   ? FonctionLn
             : nom == "EXP"  ? FonctionExp
             : nom == "CONJ" || nom == "RE" ? ChargeConstante
                                            : FonctionRoutine;
    }
    return c;
  }();
  return codes[i];
}

// Résultat d'un sous-arbre compilé : une feuille (rien n'est émis) ou l'accumulateur.
struct TOperande {
  enum : uint8_t { Accumulateur, Constante, Variable } genre;
  double valeur = 0;
  uint8_t indice = 0;
};

class TCompilateur {
 public:
  explicit TCompilateur(std::vector<TEtape>& etapes) : etapes_(etapes) {}

  bool Compile(const TNoeud* arbre) {
    Charge(Operande(arbre));
    return ok_;
  }

 private:
  TOperande Operande(const TNoeud* n) {
    switch (n->genre) {
      case NoeudConstante:
        return {TOperande::Constante, n->valeur};
      case NoeudVariable: {
        const unsigned i = static_cast<unsigned>(n->symbole - 'A');
        if (i >= 26) break;
        return {TOperande::Variable, 0, static_cast<uint8_t>(i)};
      }
      case NoeudSigne: {
        const TOperande o = Operande(n->gauche);
        if (n->symbole == '+') return o;
        if (o.genre == TOperande::Constante) return {TOperande::Constante, -o.valeur};
        Charge(o);
        Emet(Oppose);
        return {TOperande::Accumulateur};
      }
      case NoeudFonction:
        return Fonction(n);
      case NoeudBinaire:
        return Binaire(n);
      default:
        break;
    }
    ok_ = false;
    return {TOperande::Constante};
  }

  TOperande Fonction(const TNoeud* n) {
    const int i = static_cast<unsigned char>(n->symbole);
    const TOperande o = Operande(n->gauche);
    if (i < 1 || i > NombreFonctions) {
      ok_ = false;
      return o;
    }
    const TCode code = CodeFonction(i);
    if (code == ChargeConstante) return o;  // CONJ, RE
    if (o.genre == TOperande::Constante) {
      double r;
      if (Replie([&] { return RoutinesFonctions[i](o.valeur); }, r)) return {TOperande::Constante, r};
    }
    Charge(o);
    Emet(code, static_cast<uint8_t>(i));
    return {TOperande::Accumulateur};
  }

  TOperande Binaire(const TNoeud* n) {
    const int op = IndiceOperateur(n->symbole);
    const TOperande g = Operande(n->gauche);
    const size_t apresGauche = etapes_.size();
    const TOperande d = Operande(n->droite);
    if (op == 0) {
      ok_ = false;
      return g;
    }
    const TRoutine2 routine = RoutinesOperateurs[op];
    const TCode premier = PremierCode[op - 1];
    if (g.genre == TOperande::Constante && d.genre == TOperande::Constante) {
      double r;
      if (Replie([&] { return routine(g.valeur, d.valeur); }, r)) return {TOperande::Constante, r};
    }
    if (g.genre == TOperande::Accumulateur && d.genre == TOperande::Accumulateur) {
      // La gauche, déjà émise, va sur la pile avant le calcul de la droite.
      etapes_.emplace(etapes_.begin() + static_cast<ptrdiff_t>(apresGauche))->code = Empile;
      Emet(premier + DecalagePile);
    } else if (d.genre == TOperande::Accumulateur) {
      AvecOperande(op, premier, g, true);
    } else if (g.genre == TOperande::Constante && d.genre == TOperande::Variable) {
      // Deux feuilles : la variable dans l'accumulateur, la constante préparée.
      Charge(d);
      AvecOperande(op, premier, g, true);
    } else {
      Charge(g);
      AvecOperande(op, premier, d, false);
    }
    return {TOperande::Accumulateur};
  }

  // Étape « accumulateur op o » (gauche faux) ou « o op accumulateur » (gauche vrai).
  void AvecOperande(int op, TCode premier, const TOperande& o, bool gauche) {
    if (o.genre == TOperande::Variable)
      return Emet(premier + (gauche ? DecalageVariableG : DecalageVariableD), o.indice);
    const double c = o.valeur;
    switch (Operateurs[op - 1]) {
      case '+':
        return Emet(gauche ? SommeFixeG : SommeFixeD, 0, rapide::PrepareSomme(c));
      case '-':
        if (!gauche) return Emet(DifferenceFixeD, 0, rapide::PrepareSomme(-c));
        break;
      case '*':
        return Emet(gauche ? ProduitFixeG : ProduitFixeD, 0,
                    rapide::PrepareProduit(c, false));
      case '/':
        if (!gauche) return Emet(QuotientFixeD, 0, rapide::PrepareProduit(c, true));
        break;
      case '^':
        if (!gauche && c >= 1 && c <= 15 && c == static_cast<int>(c)) {
          TConstante k;
          k.valeur = c;
          k.borne = rapide::BornePuissance(static_cast<int>(c));
          return Emet(PuissanceFixeD, static_cast<uint8_t>(c), k);
        }
        break;
      default:
        break;
    }
    TConstante k;
    k.valeur = c;
    Emet(premier + (gauche ? DecalageConstanteG : DecalageConstanteD), 0, k);
  }

  void Charge(const TOperande& o) {
    if (o.genre == TOperande::Constante) {
      TConstante k;
      k.valeur = o.valeur;
      Emet(ChargeConstante, 0, k);
    } else if (o.genre == TOperande::Variable) {
      Emet(ChargeVariable, o.indice);
    }
  }

  // Écrite en place, champ par champ : une étape construite à côté puis copiée d'un bloc se
  // relit avant que ses petites écritures ne soient parties.
  void Emet(int code, uint8_t indice = 0, const TConstante& constante = {}) {
    TEtape& e = etapes_.emplace_back();
    e.code = static_cast<uint8_t>(code);
    e.indice = indice;
    e.constante = constante;
  }

  // Calcule un sous-arbre constant par les routines du moteur ; faux s'il signale une erreur.
  template <class TCalcul>
  bool Replie(TCalcul calcul, double& resultat) {
    // Loin de la borne du compteur, que la trace des routines ne doit pas pouvoir atteindre.
    if (runtime::NiveauModule > INT32_MAX - 64) return false;
    resultat = calcul();
    return runtime::PrendErreur() == 0;
  }

  std::vector<TEtape>& etapes_;
  bool ok_ = true;
};

// Les opérations à deux opérandes quelconques : chemin rapide, sinon la routine dans la trace.
[[gnu::always_inline]] inline double Somme(double x, double y, TTraceDifferee t) {
  return rapide::Somme(x, y, [t](double a, double b) { return t.Entre(), runtime::AddReal(a, b); });
}
[[gnu::always_inline]] inline double Difference(double x, double y, TTraceDifferee t) {
  return rapide::Difference(x, y, [t](double a, double b) { return t.Entre(), runtime::SubReal(a, b); });
}
[[gnu::always_inline]] inline double Produit(double x, double y, TTraceDifferee t) {
  return rapide::Produit(x, y, [t](double a, double b) { return t.Entre(), runtime::MultReal(a, b); });
}
[[gnu::always_inline]] inline double Quotient(double x, double y, TTraceDifferee t) {
  return rapide::Quotient(x, y, [t](double a, double b) { return t.Entre(), runtime::DivReal(a, b); });
}
double Puissance(double x, double y, TTraceDifferee t) {
  t.Entre();
  return runtime::PuissReal(x, y);
}
double Modulo(double x, double y, TTraceDifferee t) {
  t.Entre();
  return runtime::ModReal(x, y);
}
// MaxReal et MinReal n'ont pas de trace.
inline double Maximum(double x, double y, TTraceDifferee) { return rapide::Maximum(x, y); }
inline double Minimum(double x, double y, TTraceDifferee) { return rapide::Minimum(x, y); }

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

// Routine complète d'une étape par une constante fixée, hors ligne : le chemin rapide reste court.
[[gnu::noinline]] double Lent(const TEtape& e, double x, TTraceDifferee t) {
  const double c = e.constante.valeur;
  t.Entre();
  switch (e.code) {
    case SommeFixeD:
      return runtime::AddReal(x, c);
    case SommeFixeG:
      return runtime::AddReal(c, x);
    case DifferenceFixeD:
      return runtime::SubReal(x, -c);  // c porte l'opposé de la constante
    case ProduitFixeD:
      return runtime::MultReal(x, c);
    case ProduitFixeG:
      return runtime::MultReal(c, x);
    default:
      return runtime::DivReal(x, c);
  }
}

template <int Genre, class TLent>
[[gnu::always_inline]] inline double Fixe(const TEtape& e, double x, TLent lent) {
  if constexpr (Genre == 1) return rapide::SommeConstante(x, e.constante, lent);
  if constexpr (Genre == 2) return rapide::ProduitConstante(x, e.constante, lent);
  if constexpr (Genre == 3) return rapide::QuotientConstante(x, e.constante, lent);
}

template <int Genre>
[[gnu::always_inline]] inline double PasFixe(const TEtape& e, double x, TTraceDifferee t) {
  return Fixe<Genre>(e, x, [&e, t](double a) { return Lent(e, a, t); });
}

double Boucle(const TEtape* etapes, double, const TVariables& v, TTraceDifferee t);
double Reprise(const TEtape* e, double acc, const TVariables& v, TTraceDifferee t);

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
constexpr std::array<TProgramme::TEntree, 4> Entrees3() {
  if constexpr (G2 == 0)
    return {TEntrees<G1, 0, 0>::f, nullptr, nullptr, nullptr};
  else
    return {TEntrees<G1, G2, 0>::f, TEntrees<G1, G2, 1>::f, TEntrees<G1, G2, 2>::f,
            TEntrees<G1, G2, 3>::f};
}

template <template <int, int, int> class TEntrees, int G1>
constexpr std::array<std::array<TProgramme::TEntree, 4>, 4> Entrees2() {
  return {Entrees3<TEntrees, G1, 0>(), Entrees3<TEntrees, G1, 1>(), Entrees3<TEntrees, G1, 2>(),
          Entrees3<TEntrees, G1, 3>()};
}

template <int G1, int G2, int G3>
struct TChaine {
  static constexpr TProgramme::TEntree f = Chaine<G1, G2, G3>;
};
template <int G1, int G2, int G3>
struct TDirecte {
  static constexpr TProgramme::TEntree f = Directe<G1, G2, G3>;
};

// Chaines[G1 - 1][G2][G3], et de même Directes.
constexpr std::array<std::array<std::array<TProgramme::TEntree, 4>, 4>, 3> Chaines = {
    Entrees2<TChaine, 1>(), Entrees2<TChaine, 2>(), Entrees2<TChaine, 3>()};
constexpr std::array<std::array<std::array<TProgramme::TEntree, 4>, 4>, 3> Directes = {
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

// Entrée générale : les étapes une à une jusqu'à Fin, l'accumulateur dans un registre.
double Boucle(const TEtape* etapes, double, const TVariables& v, TTraceDifferee t) {
  return Reprise(etapes, 0, v, t);
}

// Les étapes depuis e, l'accumulateur valant acc et la pile vide.
double Reprise(const TEtape* e, double acc, const TVariables& v, TTraceDifferee t) {
  double pile[TaillePile];
  int n = 0;
  for (;; ++e) {
    const TConstante& k = e->constante;
    switch (e->code) {
      case Fin:
        return acc;
      case ChargeConstante:
        acc = k.valeur;
        break;
      case ChargeVariable:
        acc = v[e->indice];
        break;
      case Empile:
        pile[n++] = acc;
        break;
      case Oppose:
        acc = -acc;
        break;
      case FonctionAbs:
        acc = std::fabs(acc);
        break;
      case FonctionSin:
        acc = std::sin(acc);
        break;
      case FonctionCos:
        acc = std::cos(acc);
        break;
      case FonctionInt:
        acc = std::trunc(acc);
        break;
      case FonctionFrac:
        acc = acc - std::trunc(acc);
        break;
      case FonctionRacine:
        acc = rapide::Racine(acc, [t](double a) { return t.Entre(), runtime::Sqrt(a); });
        break;
      case FonctionCarre:
        acc = rapide::Carre(acc, [t](double a) { return t.Entre(), runtime::Sqr(a); });
        break;
      case FonctionLn:
        acc = rapide::Logarithme(acc, [t](double a) { return t.Entre(), runtime::Ln(a); });
        break;
      case FonctionExp:
        acc = rapide::Exponentielle(acc, [t](double a) { return t.Entre(), runtime::Exp(a); });
        break;
      case FonctionRoutine:
        t.Entre();
        acc = RoutinesFonctions[e->indice](acc);
        break;
      case SommeFixeD:
      case SommeFixeG:
      case DifferenceFixeD:
        acc = PasFixe<1>(*e, acc, t);
        break;
      case ProduitFixeD:
      case ProduitFixeG:
        acc = PasFixe<2>(*e, acc, t);
        break;
      case QuotientFixeD:
        acc = PasFixe<3>(*e, acc, t);
        break;
      case PuissanceFixeD: {
        const int n = e->indice;
        acc = rapide::PuissanceNaturelle(acc, n, k.borne, [t, n](double a) {
          return t.Entre(), runtime::PuissReal(a, n);
        });
        break;
      }
#define LUMO_CAS(nom)                     \
  case nom##Pile:                         \
    acc = nom(pile[--n], acc, t);         \
    break;                                \
  case nom##VariableG:                    \
    acc = nom(v[e->indice], acc, t);      \
    break;                                \
  case nom##VariableD:                    \
    acc = nom(acc, v[e->indice], t);      \
    break;                                \
  case nom##ConstanteG:                   \
    acc = nom(k.valeur, acc, t);          \
    break;                                \
  case nom##ConstanteD:                   \
    acc = nom(acc, k.valeur, t);          \
    break;
        LUMO_OPERATIONS(LUMO_CAS)
#undef LUMO_CAS
    }
  }
}

// Profondeur de pile atteinte par les étapes.
int Profondeur(const std::vector<TEtape>& etapes) {
  int n = 0, maximum = 0;
  for (const TEtape& e : etapes) {
    if (e.code == Empile) maximum = std::max(maximum, ++n);
    if (e.code >= SommePile && (e.code - SommePile) % 5 == DecalagePile) --n;
  }
  return maximum;
}

}  // namespace

void TProgramme::Compile(const TNoeud* arbre, int parametre) {
  etapes_.clear();
  entree_ = nullptr;
  if (arbre == nullptr || parametre < 0 || parametre >= 26) return;
  // Les repliements s'exécutent hors mode fatal ; l'erreur qui attendait, le mode et la
  // routine externe de la trace sont rendus tels quels.
  const bool fatal = runtime::LitModeFatal();
  runtime::FixeModeFatal(false);
  const int32_t pendante = runtime::PrendErreur();
  const runtime::TTexte80 nom = runtime::NomModule;
  const int32_t code = runtime::CodeModule;
  const bool ok = TCompilateur(etapes_).Compile(arbre);
  runtime::PrendErreur();
  runtime::NoteErreur(pendante);
  runtime::NomModule = nom;
  runtime::CodeModule = code;
  runtime::FixeModeFatal(fatal);
  if (!ok || Profondeur(etapes_) > TaillePile) {
    etapes_.clear();
    return;
  }
  // Entrée : une variable seule, une chaîne, sinon la boucle, qui s'arrête à Fin.
  const size_t n = etapes_.size();
  etapes_.emplace_back().code = Fin;
  entree_ = Boucle;
  parametre_ = static_cast<uint8_t>(parametre);
  if (etapes_[0].code != ChargeVariable) return;
  if (n == 1) {
    entree_ = etapes_[0].indice == parametre ? PremierParametre : Variable;
    return;
  }
  if (etapes_[0].indice != parametre) return;
  int genres[3] = {0, 0, 0};
  for (size_t i = 1; i < n; ++i)
    if (i > 3 || (genres[i - 1] = GenreFixe(etapes_[i].code)) == 0) return;
  entree_ = Chaines[genres[0] - 1][genres[1]][genres[2]];
  const TIntervalles directs = IntervallesDirects(&etapes_[1], genres, static_cast<int>(n - 1));
  if (directs.empty()) return;
  TConstante& d = etapes_[0].constante;
  d.bas = directs[0].bas;
  d.haut = directs[0].haut;
  d.valeur = directs.size() > 1 ? directs[1].bas : INFINITY;
  d.borne = directs.size() > 1 ? directs[1].haut : -INFINITY;
  entree_ = Directes[genres[0] - 1][genres[1]][genres[2]];
}

}  // namespace expression
