// Classeur à onglets (contrôle d'onglets) ; les pages sont des fenêtres distinctes, posées sur
// sa zone d'affichage.
#pragma once

#include "win32/TFille.h"

class TClasseur : public TFille {
 public:
  void Cree(HWND mere, const fenetre::TControle& controle) override;

  void AjouteOnglet(std::string_view legende);
  int NombreOnglets() const;
  std::string Onglet(int index) const;
  int Courant() const;
  // Change l'onglet choisi sans notification (TCN_SELCHANGE ne vient que de l'utilisateur).
  void FixeCourant(int index);
  // Zone d'affichage des pages, dans la mère.
  RECT Affichage() const;
};
