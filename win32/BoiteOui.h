// Boîte à messages à un seul bouton « &Oui » : le bouton OK d'une boîte du système, renommé
// dès son activation. Entrée la ferme.
#pragma once

#include <windows.h>

#include <string_view>

// icone : MB_ICONQUESTION, MB_ICONINFORMATION…
void BoiteOui(HWND proprietaire, UINT icone, std::string_view titre, std::string_view texte);
