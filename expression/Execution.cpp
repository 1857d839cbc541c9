/*
 * Runs a compiled program step by step: one accumulator holds the running value, and a small stack
 * keeps left operands while the right side is computed. Most arithmetic first tries an inline
 * rapide path; when that path does not decide, the step enters the trace and calls the checked
 * runtime routine. Boucle starts a program from its first step, while Reprise can also pick up a
 * chain halfway.
 */
#include "expression/Execution.h"

#include <cmath>

#include "expression/Tables.h"
#include "runtime/Module.h"

namespace expression::programme {

namespace {

using rapide::TConstante;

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
// No fast path here: each call enters the trace. Constant integer exponents from 1 to 15 on the
// right avoid it through PuissanceFixeD.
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

template <int Genre>
[[gnu::always_inline]] inline double PasFixe(const TEtape& e, double x, TTraceDifferee t) {
  // Genre merges several codes, so the whole step goes to Lent, which needs e.code to restore the
  // operand order.
  return Fixe<Genre>(e, x, [&e, t](double a) { return Lent(e, a, t); });
}

}  // namespace

[[gnu::noinline]] double Lent(const TEtape& e, double x, TTraceDifferee t) {
  const double c = e.constante.valeur;
  t.Entre();
  switch (e.code) {
    case SommeFixeD:
      return runtime::AddReal(x, c);
    case SommeFixeG:
      return runtime::AddReal(c, x);
    case DifferenceFixeD:
      // For x - 3 the step stores -3, so the fast path can add; negating it again hands SubReal
      // the 3.
      return runtime::SubReal(x, -c);  // c porte l'opposé de la constante
    case ProduitFixeD:
      return runtime::MultReal(x, c);
    case ProduitFixeG:
      return runtime::MultReal(c, x);
    // Only QuotientFixeD is left among the codes sent through PasFixe.
    default:
      return runtime::DivReal(x, c);
  }
}

// The unnamed argument is ignored: ChargeVariable reads the parameter from v, which must already
// hold it. The initial 0 is overwritten by the first load.
double Boucle(const TEtape* etapes, double, const TVariables& v, TTraceDifferee t) {
  return Reprise(etapes, 0, v, t);
}

double Reprise(const TEtape* e, double acc, const TVariables& v, TTraceDifferee t) {
  // No bounds test in the loop: compilation rejects a program whose depth exceeds TaillePile.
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
        // For (A+B)*(C+D), A+B is saved here before loading C overwrites acc; ProduitPile later
        // pops it as the left operand.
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
        // The sign is kept: -2.75 gives -2.75 - (-2) = -0.75.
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
        // indice counts from 1, the table from 0.
        acc = TableFonctions[e->indice - 1].routine(acc);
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
        // The exponent travels in indice; this n hides the stack depth inside the block.
        const int n = e->indice;
        acc = rapide::PuissanceNaturelle(acc, n, k.borne, [t, n](double a) {
          return t.Entre(), runtime::PuissReal(a, n);
        });
        break;
      }
// Each operation needs a function above bearing its exact name. Operand side matters: with 10 on
// the stack and 4 in acc, DifferencePile gives 6.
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

}  // namespace expression::programme
