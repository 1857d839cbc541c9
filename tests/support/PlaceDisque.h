// Écritures qui échouent après l'ouverture, pour provoquer une vraie erreur d'entrée/sortie.
#pragma once

#include "support/Plateforme.h"

#if LUMO_ESSAIS_POSIX
namespace support {

// Taille de fichier limitée à 0 : toute écriture échoue après l'ouverture (EFBIG). Root n'y
// échappe pas. À appeler dans un processus enfant (test de mort).
void SansPlaceDansLesFichiers();
// La limite levée, pour que l'enfant puisse écrire son rapport (sa sortie d'erreur est un fichier).
void PlaceRendue();

}  // namespace support
#endif
