// Minuterie d'une fenêtre : WM_TIMER à intervalle régulier, y compris pendant les boîtes
// modales (leurs boucles distribuent les messages de la fenêtre).
#pragma once

#include <windows.h>

class TMinuterie {
 public:
  void Demarre(HWND fenetre, UINT_PTR id, int intervalle);
  void Arrete();
  // Nouvel intervalle, la minuterie repartant de zéro.
  void FixeIntervalle(int intervalle);
  int Intervalle() const { return intervalle_; }
  bool Active() const { return fenetre_ != nullptr; }
  UINT_PTR Id() const { return id_; }

 private:
  HWND fenetre_ = nullptr;
  UINT_PTR id_ = 0;
  int intervalle_ = 0;
};
