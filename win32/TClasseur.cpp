/*
 * Drives the system tab control by messages: the control itself holds the tabs and the current
 * choice, so nothing is cached here. The pages are placed from the display area, which is worked
 * out in client coordinates and then moved into the parent's.
 */
#include "win32/TClasseur.h"

#include <commctrl.h>

#include <algorithm>

#include "win32/Larges.h"

void TClasseur::Cree(HWND mere, const fenetre::TControle& controle) {
  CreeFenetre(0, WC_TABCONTROLW, WS_TABSTOP | WS_CLIPCHILDREN, mere, controle, controle.legende);
}

void TClasseur::AjouteOnglet(std::string_view legende) {
  std::wstring texte = EnLarge(legende);
  TCITEMW onglet{};
  onglet.mask = TCIF_TEXT;
  onglet.pszText = texte.data();
  // The current count used as the index puts the new tab last.
  SendMessageW(hwnd_, TCM_INSERTITEMW, static_cast<WPARAM>(NombreOnglets()),
               reinterpret_cast<LPARAM>(&onglet));
}

int TClasseur::NombreOnglets() const {
  return static_cast<int>(SendMessageW(hwnd_, TCM_GETITEMCOUNT, 0, 0));
}

std::string TClasseur::Onglet(int index) const {
  wchar_t texte[256] = {};
  TCITEMW onglet{};
  onglet.mask = TCIF_TEXT;
  onglet.pszText = texte;
  onglet.cchTextMax = 256;
  SendMessageW(hwnd_, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&onglet));
  // Read back through the structure, since the control may point pszText at its own text instead
  // of filling the buffer.
  return EnUtf8(onglet.pszText);
}

int TClasseur::Courant() const { return static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0)); }

void TClasseur::FixeCourant(int index) { SendMessageW(hwnd_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0); }

RECT TClasseur::Affichage() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  SendMessageW(hwnd_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  // Classeur plus petit que ses onglets : une zone vide, pas renversée.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  // A RECT is passed as two points, its top left and bottom right corners.
  MapWindowPoints(hwnd_, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
  return r;
}
