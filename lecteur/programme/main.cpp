// lumo-marches : lecture d'un fichier d'enregistrements de Lumo (Commande.h).
#include <cstdio>
#include <string>
#include <vector>

#include "lecteur/Commande.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// Après windows.h, qui le précède toujours.
#include <shellapi.h>

#include "common/NomLarge.h"
#endif

namespace {

// Les arguments en UTF-8 : sous Windows, lus en UTF-16 depuis la ligne de commande.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc, (void)argv;
  std::vector<std::string> sortie;
  int n = 0;
  LPWSTR* larges = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  for (int i = 1; larges != nullptr && i < n; ++i) sortie.push_back(common::EnUtf8(larges[i]));
  ::LocalFree(larges);
  return sortie;
#else
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  ::SetConsoleOutputCP(CP_UTF8);
  // Le tableau sort octet pour octet (CR LF déjà écrits) : pas de traduction des fins de ligne.
  ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
  return lecteur::Execute(Arguments(argc, argv), stdout, stderr);
}
