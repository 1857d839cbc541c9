// Compilation d'une formule en arbre : normalisation puis descente récursive avec un
// caractère d'avance.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "expression/Noeud.h"

namespace expression {

// Code de l'erreur de syntaxe de la dernière compilation, 0 si aucune :
// 1 nom de fonction sans « ( », 2 « ) » manquante, 3 nom inconnu, 4 primaire attendu,
// 5 fin de formule attendue, 6 formule vide ou « , » sans MIN ni MAX, 7 nombre illisible.
extern uint8_t ErreurSyntaxe;

// Majuscules, marque de fin « $ », blancs ôtés, « MOD » en « % », MIN/MAX en « < » et « > ».
// En cas d'échec ErreurSyntaxe vaut 6 et le résultat est faux.
bool Normalise(std::string& texte);

// Arbre de la formule, ou nullptr après une erreur de syntaxe signalée (code de trace 69) ;
// après un échec aucun noeud ne reste alloué.
TNoeud* aa_FONCTOR(std::string_view formule);

}  // namespace expression
