// Édition d'une ligne : chaque changement de texte, tapé ou fixé, lève EN_CHANGE.
#pragma once

#include "win32/TFille.h"

class TEdition : public TFille {
 public:
  void Cree(HWND mere, const fenetre::TControle& controle) override;
  // Hauteur qui suit sa police : une ligne et les bordures, à ppp points par pouce.
  int HauteurNaturelle(int ppp) const;
};
