// Points par pouce : ceux de la fenêtre (Windows 10 et suivants, conscience par écran), sinon
// ceux de l'écran. Les fonctions récentes sont cherchées à l'exécution.
#pragma once

#include <windows.h>

int PppFenetre(HWND fenetre);
// Avant que la fenêtre existe : ceux du système.
int PppSysteme();
