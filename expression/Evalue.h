// Évaluation d'un arbre compilé par les routines des tables.
#pragma once

#include <array>

#include "expression/Noeud.h"

namespace expression {

// Valeurs des variables, une par lettre de « A » à « Z ».
using TVariables = std::array<double, 26>;

// Valeur de l'arbre (non vide) : opérande gauche avant le droit, argument avant la routine.
// Les erreurs viennent des routines contrôlées de runtime ; Evalue ne vérifie rien.
double Evalue(const TNoeud* arbre, const TVariables& variables);

}  // namespace expression
