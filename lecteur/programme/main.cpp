// lumo-marches : lecture d'un fichier d'enregistrements de Lumo (Commande.h).
#include <cstdio>
#include <string>
#include <vector>

#include "common/Arguments.h"
#include "lecteur/Commande.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  ::SetConsoleOutputCP(CP_UTF8);
  // Le tableau sort octet pour octet (CR LF déjà écrits) : pas de traduction des fins de ligne.
  ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
  std::vector<std::string> arguments = common::ArgumentsUtf8(argc, argv);
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return lecteur::Execute(arguments, stdout, stderr);
}
