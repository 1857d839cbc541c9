// Départ d'un programme : la ligne de commande lue une fois, les chemins rendus absolus par
// rapport au dossier de départ avant tout changement de dossier, puis le dossier personnel.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "programme/Options.h"

namespace programme {

// Les options des arguments (sans le nom du programme). Une ligne acceptée a son pilote et son
// fichier des enregistrements absolus ; avec --dossier-personnel et des pilotes installés
// connus, le programme passe ensuite dans ~/Lumo (PrepareDossierPersonnel). Une ligne refusée
// ou --aide ne change rien.
TOptions LitLigne(const std::vector<std::string>& arguments,
                  const std::optional<std::filesystem::path>& pilotesInstalles);

// Chemin UTF-8 rendu absolu par rapport au dossier courant, « . » et « .. » retirés ; tel quel
// si la plate-forme ne le peut pas.
std::string Absolu(const std::string& chemin);

// Dossier « Lumo » de la maison de l'utilisateur, créé au besoin, avec un lien vers chaque
// pilote installé (le simulateur) qui n'y est pas encore : le dialogue d'ouverture l'y
// propose, et les fichiers d'échange s'écrivent à côté. Un lien mort (paquet enlevé puis remis
// ailleurs) est refait ; un fichier de l'utilisateur n'est jamais touché. Rien quand le dossier
// ne peut être créé.
std::optional<std::filesystem::path> PrepareDossierPersonnel(const std::filesystem::path& maison,
                                                             const std::filesystem::path& pilotes);

// Pilotes installés avec un programme de ce dossier : <préfixe>/lib/lumo/pilotes, à côté de
// <préfixe>/bin.
std::filesystem::path PilotesInstalles(const std::filesystem::path& dossierProgramme);

}  // namespace programme
