// Essais qui n'ont de sens que sous POSIX : limite de taille de fichier (setrlimit), liens
// symboliques posés sous un nom, tubes nommés, droits des fichiers, /proc. Sous Windows ils
// sont exclus par cette condition ; tout le reste y tourne.
#pragma once

#if defined(_WIN32)
#define LUMO_ESSAIS_POSIX 0
#else
#define LUMO_ESSAIS_POSIX 1
#endif
