// lumo-salle : la salle reçue du courtier MQTT, sa page et son enregistrement (Salle.h),
// jusqu'à SIGINT ou SIGTERM (Ctrl+C, ou la fermeture de la console sous Windows).
#include <cstdio>
#include <string>
#include <vector>

#include "common/Arguments.h"
#include "programme/Arret.h"
#include "programme/Options.h"
#include "programme/ProgrammeSalle.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  ::SetConsoleOutputCP(CP_UTF8);
#endif
  // Avant tout fil : les signaux d'arrêt ne vont qu'à l'attente de la fin.
  programme::PrepareArret();
  std::vector<std::string> arguments = common::ArgumentsUtf8(argc, argv);
  if (!arguments.empty()) arguments.erase(arguments.begin());
  const programme::TOptions options = programme::LitOptionsSalle(arguments);
  if (options.aide) {
    std::fputs(programme::kUsageSalle, stdout);
    return 0;
  }
  if (!options.erreur.empty()) {
    std::fprintf(stderr, "lumo-salle : %s\n%s", options.erreur.c_str(), programme::kUsageSalle);
    return 2;
  }
  programme::TProgrammeSalle salle(options);
  if (!salle.Demarre()) return 1;
  programme::AttendsArret();
  return 0;
}
