/*
 * Pairs an edit control with an up-down control that acts as its arrows. The up-down turns
 * position into text and text into position, so values are read and set through it. Pose splits
 * the place between the two windows and Rectangle joins them again.
 */
#include "win32/TSpinEdit.h"

#include <commctrl.h>

#include <algorithm>
#include <charconv>
#include <climits>

void TSpinEdit::Cree(HWND mere, const fenetre::TControle& controle) {
  CreeFenetre(WS_EX_CLIENTEDGE, L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, mere, controle,
              "");
  fleches_ = CreateWindowExW(0, UPDOWN_CLASSW, L"",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | UDS_SETBUDDYINT |
                                 UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_HOTTRACK,
                             0, 0, 0, 0, mere, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The buddy must be known before FixeValeur, or the starting value would not be written in the
  // edit.
  SendMessageW(fleches_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd_), 0);
  // Set before the value too: the control's default range is narrow and would clamp it.
  SendMessageW(fleches_, UDM_SETRANGE32, static_cast<WPARAM>(INT_MIN), INT_MAX);
  int valeur = 0;
  // A legend without a leading number, or with one too large for an int, leaves valeur at 0.
  std::from_chars(controle.legende.data(), controle.legende.data() + controle.legende.size(), valeur);
  FixeValeur(valeur);
  if (!controle.actif) EnableWindow(fleches_, FALSE);
}

// Les flèches, larges des trois quarts de la hauteur, finissent la place ; l'édition prend le
// reste. Posées ici plutôt que par UDS_ALIGNRIGHT, qui les fait mordre sur la bordure.
void TSpinEdit::Pose(int gauche, int haut, int largeur, int hauteur) {
  const RECT actuel = Rectangle();
  if (largeur < 0) largeur = actuel.right - actuel.left;
  if (hauteur < 0) hauteur = actuel.bottom - actuel.top;
  // For 100 by 24, the arrows take 24 * 3 / 4 = 18 and the edit 82; min keeps the edit's width
  // from going negative.
  const int fleches = std::min(largeur, hauteur * 3 / 4);
  TFille::Pose(gauche, haut, largeur - fleches, hauteur);
  SetWindowPos(fleches_, nullptr, gauche + largeur - fleches, haut, fleches, hauteur,
               DrapeauxPlace());
}

RECT TSpinEdit::Rectangle() const {
  RECT edition = TFille::Rectangle(), fleches{};
  GetWindowRect(fleches_, &fleches);
  MapWindowPoints(HWND_DESKTOP, GetParent(fleches_), reinterpret_cast<POINT*>(&fleches), 2);
  RECT tout;
  UnionRect(&tout, &edition, &fleches);
  return tout;
}

int TSpinEdit::Valeur() const {
  return static_cast<int>(SendMessageW(fleches_, UDM_GETPOS32, 0, 0));
}

void TSpinEdit::FixeValeur(int valeur) { SendMessageW(fleches_, UDM_SETPOS32, 0, valeur); }
