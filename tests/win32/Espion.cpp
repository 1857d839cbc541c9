/*
 * Counts the messages reaching a window for as long as the object lives, through a subclass
 * procedure that receives the object as its reference data, then lets the window handle them.
 */
#include "Espion.h"

#include <commctrl.h>

TEspion::TEspion(HWND fenetre) : fenetre_(fenetre) {
  SetWindowSubclass(fenetre_, Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

TEspion::~TEspion() { RemoveWindowSubclass(fenetre_, Procedure, 1); }

void TEspion::Oublie() {
  commandes_.clear();
  tics_.clear();
  messages_.clear();
}

LRESULT CALLBACK TEspion::Procedure(HWND fenetre, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                    DWORD_PTR donnees) {
  auto* moi = reinterpret_cast<TEspion*>(donnees);
  ++moi->messages_[message];
  // The low word is the identifier, the high word the code.
  if (message == WM_COMMAND) ++moi->commandes_[{LOWORD(w), HIWORD(w)}];
  if (message == WM_TIMER) ++moi->tics_[w];
  return DefSubclassProc(fenetre, message, w, l);
}
