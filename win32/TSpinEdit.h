// Édition numérique : une édition et ses flèches (up-down) collées à droite, sans limites.
#pragma once

#include "win32/TFille.h"

class TSpinEdit : public TFille {
 public:
  void Cree(HWND mere, const fenetre::TControle& controle) override;
  // L'édition et ses flèches se partagent la place.
  void Pose(int gauche, int haut, int largeur, int hauteur) override;
  using TFille::Pose;
  RECT Rectangle() const override;  // l'édition et ses flèches

  int Valeur() const;
  void FixeValeur(int valeur);
  HWND Fleches() const { return fleches_; }

 private:
  HWND fleches_ = nullptr;
};
