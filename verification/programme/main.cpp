// lumo-pilote : vérification d'un pilote par son auteur, avec la couche de chargement de Lumo.
//   lumo-pilote verifie PILOTE [--json]
// Statut : 0 sans erreur, 1 avec au moins une erreur, 2 quand le pilote ne se charge pas.
#include <cstdio>
#include <string>
#include <vector>

#include "common/Arguments.h"
#include "verification/Verification.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

constexpr const char* kUsage =
    "Usage : lumo-pilote verifie PILOTE [--json]\n"
    "  Charge le pilote comme Lumo, appelle chacun de ses points d'entrée et dit, une ligne\n"
    "  par constat, ce qui empêcherait Lumo de s'en servir (erreur), ce qui le gênerait\n"
    "  (avertissement) et ce qu'il a trouvé (note). Les sorties sont remises à 0 à la fin.\n"
    "  Statut : 0 sans erreur, 1 avec une erreur, 2 si le pilote ne se charge pas.\n";

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  ::SetConsoleOutputCP(CP_UTF8);
#endif
  const std::vector<std::string> arguments = common::ArgumentsUtf8(argc, argv);
  bool json = false;
  std::vector<std::string> mots;
  for (std::size_t i = 1; i < arguments.size(); ++i)
    if (arguments[i] == "--json") json = true;
    else mots.push_back(arguments[i]);
  if (mots.size() != 2 || mots[0] != "verifie") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const verification::TRapport rapport = verification::Verifie(mots[1]);
  const std::string texte = json ? verification::EnJson(rapport) : verification::EnTexte(rapport);
  std::fwrite(texte.data(), 1, texte.size(), stdout);
  return verification::StatutDeSortie(rapport);
}
