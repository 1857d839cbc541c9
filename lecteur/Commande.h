// lumo-marches : les marches d'un fichier d'enregistrements, lues sans Lumo, sans rien écrire.
//   lumo-marches liste FICHIER
//   lumo-marches csv FICHIER ID [--de T0] [--a T1]
// Statut : 0 réussi, 1 fichier ou marche illisible (ou sortie impossible), 2 usage.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lecteur {

inline constexpr int kReussi = 0, kEchec = 1, kUsage = 2;

// Les arguments, sans le nom du programme, en UTF-8. Le tableau et la liste vont sur sortie,
// les messages sur erreurs ; rend le statut.
int Execute(const std::vector<std::string>& arguments, std::FILE* sortie, std::FILE* erreurs);

}  // namespace lecteur
