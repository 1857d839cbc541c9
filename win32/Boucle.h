// Boucle de messages du programme. Chaque message passe d'abord par IsDialogMessage pour
// Form1 : Tab, Maj+Tab, Espace et Entrée s'y comportent comme dans un dialogue.
#pragma once

#include <windows.h>

// Un message, par le même chemin que la boucle (les essais pompent ainsi).
void DistribueMessage(MSG& message);
// Jusqu'à WM_QUIT ; rend son statut.
int BoucleMessages();
