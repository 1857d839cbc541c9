// Démarrage : l'état de la trace est statique ; les tables du moteur d'expressions, les
// contrôles communs, puis Form1, affichée jusqu'à sa fermeture.
#include <windows.h>

#include <commctrl.h>

#include "expression/Tables.h"
#include "win32/Boucle.h"
#include "win32/Ulumo1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int commande) {
  expression::InitialiseExpression();
  const INITCOMMONCONTROLSEX communs{sizeof communs,
                                     ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&communs);
  TForm1 fenetre;
  fenetre.Montre(commande);
  return BoucleMessages();
}
