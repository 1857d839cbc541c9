/*
 * Holds the help text once as a constant table and serves it in two forms, a view of the separate
 * lines or one joined string.
 */
#include "fenetre/Aide.h"

#include <array>

namespace fenetre {

namespace {

// Entries end at a comma, not at a closing quote: the two adjacent literals about the DLLs merge
// into one line. Keep 19 in step with the list, since a larger size would add empty lines.
constexpr std::array<std::string_view, 19> kLignes = {
    "Lumo :",
    "",
    "Visualisation de l'état d'appareils de mesures ou de commande",
    "",
    "Équipe Lumo",
    "Développement et maintenance du panneau de mesure",
    "Laboratoire d'instrumentation",
    "69007 Lyon",
    "Contact :",
    "lumo@example.org",
    "ou equipe.lumo@example.org",
    "",
#ifdef _WIN32
    "À utiliser avec des librairies pilotes (DLL), par exemple simulateur.dll (fourni) ou "
#else
    "À utiliser avec des librairies pilotes (DLL), par exemple simulateur.so (fourni) ou "
#endif
    "capteur.dll",
    "",
    "Choisissez d'abord le pilote",
    "Si la DLL a une fonction de réglage \"calibration\", le bouton réglage est activé",
    "En cliquant sur \"fichiers inactifs\", on active la fonction de fichiers",
    "  les mesures sont enregistrées dans des fichiers du nom de la DLL",
    "Si vous voulez changer la fonction de transformation des entrées analogiques, "
    "double-cliquez sur la valeur",
};

}  // namespace

std::span<const std::string_view> LignesAide() { return kLignes; }

std::string TexteAide() {
  std::string texte;
  for (std::size_t n = 0; n < kLignes.size(); ++n) {
    // Put before each line but the first; an empty line therefore shows as two returns in a row.
    if (n > 0) texte += '\r';
    texte += kLignes[n];
  }
  return texte;
}

}  // namespace fenetre
