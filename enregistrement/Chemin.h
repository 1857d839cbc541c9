// Fichier des enregistrements de l'utilisateur, quand la ligne de commande n'en donne pas.
#pragma once

#include <string>

namespace enregistrement {

// Linux : $XDG_DATA_HOME/lumo/enregistrements.sqlite, ou ~/.local/share/lumo/… ;
// Windows : %LOCALAPPDATA%\Lumo\enregistrements.sqlite. En UTF-8 ; vide quand ni l'un ni
// l'autre dossier n'est connu (rien n'est alors enregistré).
std::string CheminParDefaut();

}  // namespace enregistrement
