/*
 * Keeps a static control as large as its text, but never smaller than the size the layout asked
 * for. Changes of legend, font or place all end in Ajuste, which measures the text with the
 * current font and applies the larger of the two sizes.
 */
#include "win32/TEtiquette.h"

#include <algorithm>

#include "win32/Larges.h"

void TEtiquette::Cree(HWND mere, const fenetre::TControle& controle) {
  // Pas de retour à la ligne automatique ni de préfixe « & » : le texte tel quel, ligne par
  // ligne ; SS_NOTIFY pour le double clic.
  CreeFenetre(0, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY, mere, controle,
              controle.legende);
  Ajuste();
}

void TEtiquette::FixeLegende(std::string_view legende) {
  if (Texte() == legende) return;
  SetWindowTextW(hwnd_, EnLarge(legende).c_str());
  Ajuste();
}

void TEtiquette::Place(int gauche, int haut, int largeur, int hauteur) {
  // -1 and 0 both become 0, so a dimension left unset puts no floor under the text.
  minimum_ = {std::max(0, largeur), std::max(0, hauteur)};
  const RECT r = Rectangle();
  if (r.left != gauche || r.top != haut)
    SetWindowPos(hwnd_, nullptr, gauche, haut, 0, 0, DrapeauxPlace() | SWP_NOSIZE);
  Ajuste();
}

void TEtiquette::FixePolice(HFONT police) {
  if (Police() == police) return;
  TFille::FixePolice(police);
  Ajuste();
}

void TEtiquette::Remplit(common::TCouleur couleur) {
  if (fond_ == couleur) return;
  fond_ = couleur;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

SIZE TEtiquette::TailleTexte() const {
  const int longueur = GetWindowTextLengthW(hwnd_);
  std::wstring texte(static_cast<size_t>(longueur) + 1, L'\0');
  texte.resize(static_cast<size_t>(GetWindowTextW(hwnd_, texte.data(), longueur + 1)));
  const HDC dc = GetDC(hwnd_);
  const HGDIOBJ ancienne = SelectObject(dc, Police() != nullptr ? Police() : GetStockObject(SYSTEM_FONT));
  RECT r{0, 0, 0, 0};
  if (texte.empty()) {
    TEXTMETRICW mesure{};
    GetTextMetricsW(dc, &mesure);
    // An empty label keeps the height of one line, with no width.
    r.bottom = mesure.tmHeight;
  } else {
    // Les mêmes règles que le dessin du contrôle (SS_LEFTNOWORDWRAP, SS_NOPREFIX).
    DrawTextW(dc, texte.c_str(), static_cast<int>(texte.size()), &r,
              DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX);
  }
  SelectObject(dc, ancienne);
  ReleaseDC(hwnd_, dc);
  return {r.right - r.left, r.bottom - r.top};
}

void TEtiquette::Ajuste() {
  const SIZE texte = TailleTexte();
  const RECT r = Rectangle();
  // Width and height are settled separately: a text of 80 by 16 with a minimum of 100 by 10 gives
  // 100 by 16.
  TFille::Pose(r.left, r.top, std::max(texte.cx, minimum_.cx), std::max(texte.cy, minimum_.cy));
}
