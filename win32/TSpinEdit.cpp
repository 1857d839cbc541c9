#include "win32/TSpinEdit.h"

#include <commctrl.h>

#include <charconv>
#include <climits>

void TSpinEdit::Cree(HWND mere, const fenetre::TControle& controle) {
  CreeFenetre(WS_EX_CLIENTEDGE, L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, mere, controle,
              "");
  fleches_ = CreateWindowExW(0, UPDOWN_CLASSW, L"",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | UDS_ALIGNRIGHT |
                                 UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_HOTTRACK,
                             0, 0, 0, 0, mere, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(fleches_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd_), 0);
  SendMessageW(fleches_, UDM_SETRANGE32, static_cast<WPARAM>(INT_MIN), INT_MAX);
  int valeur = 0;
  std::from_chars(controle.legende.data(), controle.legende.data() + controle.legende.size(), valeur);
  FixeValeur(valeur);
  if (!controle.actif) EnableWindow(fleches_, FALSE);
}

void TSpinEdit::Pose(int gauche, int haut, int largeur, int hauteur) {
  TFille::Pose(gauche, haut, largeur, hauteur);
  // Les flèches reprennent leur place à droite de l'édition, qu'elles rétrécissent.
  SendMessageW(fleches_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd_), 0);
}

int TSpinEdit::Valeur() const {
  return static_cast<int>(SendMessageW(fleches_, UDM_GETPOS32, 0, 0));
}

void TSpinEdit::FixeValeur(int valeur) { SendMessageW(fleches_, UDM_SETPOS32, 0, valeur); }
