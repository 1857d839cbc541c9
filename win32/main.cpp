// Lumo sous Windows : la ligne de commande (programme/Options.h ; une erreur ou --aide dans une
// boîte), les contrôles communs, puis Form1 et le programme qu'elle montre, jusqu'à sa
// fermeture. Lancé depuis une console, il y écrit l'adresse des courbes et les pannes.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "programme/Depart.h"
#include "win32/BoiteOui.h"
#include "win32/Boucle.h"
#include "win32/Console.h"
#include "win32/Larges.h"
#include "win32/Ulumo1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int commande) {
  RattacheConsole();
  const programme::TOptions options = programme::LitLigne(ArgumentsUtf8(), std::nullopt);
  if (!options.erreur.empty() || options.aide) {
    const std::string texte = options.erreur.empty() ? programme::kUsage : options.erreur + "\n\n" + programme::kUsage;
    BoiteOui(nullptr, options.erreur.empty() ? MB_ICONINFORMATION : MB_ICONERROR, "Lumo", texte);
    return options.erreur.empty() ? 0 : 2;
  }
  const INITCOMMONCONTROLSEX communs{sizeof communs,
                                     ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&communs);
  TForm1 fenetre;
  fenetre.Programme().Configure(options);
  fenetre.Montre(commande);
  fenetre.Programme().Demarre(options);
  return BoucleMessages();
}
