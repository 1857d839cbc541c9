/*
 * Wraps the system push button; being the default is only a style, changed with an immediate
 * redraw.
 */
#include "win32/TBouton.h"

void TBouton::Cree(HWND mere, const fenetre::TControle& controle) {
  CreeFenetre(0, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, mere, controle, controle.legende);
}

void TBouton::FixeDefaut(bool defaut) {
  SendMessageW(hwnd_, BM_SETSTYLE, defaut ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}
