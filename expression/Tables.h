// Vocabulaire du moteur : fonctions, constantes, opérateurs et leurs routines, indicés à
// partir de 1 (l'entrée 0 est inutilisée) et remplis une fois au démarrage.
#pragma once

#include <array>
#include <string_view>

namespace expression {

constexpr int NombreFonctions = 24;
constexpr int NombreConstantes = 2;
constexpr int NombreOperateurs = 8;

using TRoutine1 = double (*)(double);
using TRoutine2 = double (*)(double, double);

// Chaîne des opérateurs : la position (depuis 1) d'un caractère est son indice.
constexpr std::string_view Operateurs = "+-*/^%><";

extern std::array<std::string_view, NombreFonctions + 1> NomsFonctions;
extern std::array<TRoutine1, NombreFonctions + 1> RoutinesFonctions;
extern std::array<std::string_view, NombreConstantes + 1> NomsConstantes;
extern std::array<double, NombreConstantes + 1> ValeursConstantes;
extern std::array<TRoutine2, NombreOperateurs + 1> RoutinesOperateurs;

// Remplit les tables ; sans effet après le premier appel.
void InitialiseExpression();

// Indice 1 à 8 du caractère dans Operateurs, 0 s'il n'y est pas.
int IndiceOperateur(char c);
// Routine de l'opérateur noté c, nullptr si c n'est pas dans Operateurs ; table remplie avec
// RoutinesOperateurs, pour que l'évaluation ne cherche pas le caractère à chaque noeud.
extern std::array<TRoutine2, 256> RoutineDeSymbole;
inline TRoutine2 RoutineOperateur(char c) { return RoutineDeSymbole[static_cast<unsigned char>(c)]; }
// Indice 1 à 24 (ou 1 à 2) du nom dans sa table, 0 s'il n'y est pas.
int IndiceFonction(std::string_view nom);
int IndiceConstante(std::string_view nom);

}  // namespace expression
