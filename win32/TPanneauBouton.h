// Panneau en relief qui sert de bouton : légende centrée, couleur de fond, texte grisé quand
// il est désactivé. Le clic (BN_CLICKED à la mère) vient au relâchement du bouton gauche sur
// le panneau ; deux clics rapprochés sont deux clics, pas un double clic.
#pragma once

#include "common/Voies.h"
#include "win32/TFille.h"

class TPanneauBouton : public TFille {
 public:
  void Cree(HWND mere, const fenetre::TControle& controle) override;

  void Colore(common::TCouleur couleur);
  common::TCouleur Couleur() const { return couleur_; }

 private:
  static LRESULT CALLBACK Procedure(HWND panneau, UINT message, WPARAM w, LPARAM l);
  LRESULT Traite(UINT message, WPARAM w, LPARAM l);
  void Dessine(HDC dc);
  void Relache(LPARAM position);

  common::TCouleur couleur_ = common::TCouleur::FaceBouton;
  HFONT police_ = nullptr;
  bool enfonce_ = false;
};
