// Textes à la frontière de Windows : la logique parle UTF-8, les fonctions W de l'API UTF-16.
// Seul endroit de la fenêtre où l'on convertit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/NomLarge.h"

// UTF-8 vers UTF-16. Un texte qui n'est pas de l'UTF-8 (pilote ancien, écrit dans la page de
// code ANSI) est lu dans la page de code du système plutôt que perdu.
std::wstring EnLarge(std::string_view texte);
// UTF-16 vers UTF-8.
using common::EnUtf8;
// Les arguments du programme après son nom, en UTF-8.
std::vector<std::string> ArgumentsUtf8();
