// Les arguments d'un programme en ligne de commande, en UTF-8 comme tout texte de Lumo.
#pragma once

#include <string>
#include <vector>

namespace common {

// Les arguments, le nom du programme en premier. Sous Windows, relus en UTF-16 depuis la ligne
// de commande : argv y est dans la page de code ANSI, qui perd ce qu'elle n'a pas.
std::vector<std::string> ArgumentsUtf8(int argc, char** argv);

}  // namespace common
