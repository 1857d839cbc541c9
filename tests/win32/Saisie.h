// Entrées réelles (SendInput) : clics et touches passent par la file d'entrée de Windows,
// qui les donne à la fenêtre sous la souris ou à celle qui a le focus. Une fenêtre
// désactivée n'en reçoit aucune.
#pragma once

#include <windows.h>

#include <string_view>

// Met la fenêtre au premier plan (les touches vont au premier plan) ; faux si elle n'y est
// pas arrivée.
bool PremierPlan(HWND fenetre);

// Point du contrôle en coordonnées de l'écran ; par défaut son centre.
POINT Ecran(HWND controle);
POINT Ecran(HWND controle, POINT dans);

void Appuie(POINT ecran, bool droit = false);
void Relache(POINT ecran, bool droit = false);
void Clic(HWND controle, bool droit = false);
void DoubleClic(HWND controle, bool droit = false);

// Les entrées réelles arrivent par la file du fil : Digere pompe jusqu'à ce qu'il n'en reste
// aucune, tout ce qui a été envoyé avant est alors traité (un clic sans effet l'est aussi).
void Digere();

void Touche(WORD touche);
// Touche avec Maj ou Ctrl enfoncée.
void ToucheAvec(WORD modificateur, WORD touche);
// Chaque caractère tapé (KEYEVENTF_UNICODE).
void Tape(std::wstring_view texte);
