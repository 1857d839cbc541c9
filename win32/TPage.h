// Page du classeur : une fenêtre au fond des boutons qui porte les contrôles d'un onglet et
// renvoie leurs notifications à la fenêtre principale. Son texte est son nom.
#pragma once

#include <windows.h>

#include "fenetre/Description.h"

class TPage {
 public:
  TPage() = default;
  TPage(const TPage&) = delete;
  TPage& operator=(const TPage&) = delete;

  // Cachée à la création ; mere reçoit les notifications de ses contrôles.
  void Cree(HWND mere, const fenetre::TPageDecrite& page);
  HWND Handle() const { return hwnd_; }
  fenetre::TPage Sorte() const { return sorte_; }
  void Montre(bool montree);
  void Pose(const RECT& place);

 private:
  static LRESULT CALLBACK Procedure(HWND page, UINT message, WPARAM w, LPARAM l);

  HWND hwnd_ = nullptr;
  fenetre::TPage sorte_ = fenetre::TPage::Aide;
};
