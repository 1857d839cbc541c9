// Boucle de messages du programme. Chaque message passe d'abord par Form1 : Ctrl+Tab dans
// le classeur, puis IsDialogMessage (Tab, Maj+Tab, Espace et Entrée comme dans un dialogue).
#pragma once

#include <windows.h>

// Un message, par le même chemin que la boucle (les essais pompent ainsi).
void DistribueMessage(MSG& message);
// Jusqu'à WM_QUIT ; rend son statut.
int BoucleMessages();
