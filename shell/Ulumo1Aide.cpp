// Page d'aide : texte refait à neuf à chaque affichage de la page.
#include <iterator>

#include "shell/TEtiquette.h"
#include "shell/Ulumo1.h"

namespace {

constexpr const char* LignesAide[] = {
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
static_assert(std::size(LignesAide) == 19);

}  // namespace

// Lignes séparées par un seul retour chariot, sans saut de ligne ni séparateur final.
void TForm1::AideShow() {
  QString texte;
  for (std::size_t n = 0; n < std::size(LignesAide); ++n) {
    if (n > 0) texte += QLatin1Char('\r');
    texte += QString::fromUtf8(LignesAide[n]);
  }
  Label2->FixeLegende(texte);
}
