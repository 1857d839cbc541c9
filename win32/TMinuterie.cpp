#include "win32/TMinuterie.h"

#include <algorithm>

void TMinuterie::Demarre(HWND fenetre, UINT_PTR id, int intervalle) {
  fenetre_ = fenetre;
  id_ = id;
  FixeIntervalle(intervalle);
}

void TMinuterie::Arrete() {
  if (fenetre_ != nullptr) KillTimer(fenetre_, id_);
  fenetre_ = nullptr;
}

void TMinuterie::FixeIntervalle(int intervalle) {
  intervalle_ = intervalle;
  // Windows ramène un intervalle trop court à son minimum (10 ms).
  if (fenetre_ != nullptr) SetTimer(fenetre_, id_, static_cast<UINT>(std::max(intervalle, 0)), nullptr);
}
