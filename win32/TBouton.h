// Bouton poussoir : clic de la souris, Espace, ou Entrée quand il est le bouton par défaut.
#pragma once

#include "win32/TFille.h"

class TBouton : public TFille {
 public:
  void Cree(HWND mere, const fenetre::TControle& controle) override;
  // Bouton par défaut : cadre appuyé, Entrée le déclenche quand il a le focus.
  void FixeDefaut(bool defaut);
};
