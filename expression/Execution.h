// Exécution des étapes d'un programme : la boucle, et les pas par une constante fixée que
// partagent la boucle et les entrées rapides.
#pragma once

#include "expression/Etapes.h"
#include "expression/Programme.h"

namespace expression::programme {

// Entrée générale : les étapes une à une jusqu'à Fin, l'accumulateur dans un registre.
double Boucle(const TEtape* etapes, double, const TVariables& v, TTraceDifferee t);
// Les étapes depuis e, l'accumulateur valant acc et la pile vide.
double Reprise(const TEtape* e, double acc, const TVariables& v, TTraceDifferee t);

// Routine complète d'une étape par une constante fixée, hors ligne : le chemin rapide reste court.
[[gnu::noinline]] double Lent(const TEtape& e, double x, TTraceDifferee t);

// Chemin rapide d'une étape fixée de genre Genre ; lent(x) quand il ne décide pas.
template <int Genre, class TLent>
[[gnu::always_inline]] inline double Fixe(const TEtape& e, double x, TLent lent) {
  if constexpr (Genre == 1) return rapide::SommeConstante(x, e.constante, lent);
  if constexpr (Genre == 2) return rapide::ProduitConstante(x, e.constante, lent);
  if constexpr (Genre == 3) return rapide::QuotientConstante(x, e.constante, lent);
}

}  // namespace expression::programme
