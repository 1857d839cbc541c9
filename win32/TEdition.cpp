#include "win32/TEdition.h"

void TEdition::Cree(HWND mere, const fenetre::TControle& controle) {
  CreeFenetre(WS_EX_CLIENTEDGE, L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, mere, controle,
              controle.legende);
}

int TEdition::HauteurNaturelle(int ppp) const {
  const HDC dc = GetDC(hwnd_);
  const HGDIOBJ ancienne = SelectObject(dc, Police());
  TEXTMETRICW mesure{};
  GetTextMetricsW(dc, &mesure);
  SelectObject(dc, ancienne);
  ReleaseDC(hwnd_, dc);
  // Bordure creusée (2 pixels de chaque côté) et marge intérieure, à l'échelle.
  return mesure.tmHeight + fenetre::AEchelle(8, ppp);
}
