/*
 * Turns a state colour into a COLORREF or a brush: Lime gives vivid green, every other value the
 * system's button face.
 */
#include "win32/Couleurs.h"

COLORREF Couleur(common::TCouleur couleur) {
  return couleur == common::TCouleur::Lime ? RGB(0, 255, 0) : GetSysColor(COLOR_BTNFACE);
}

HBRUSH Brosse(common::TCouleur couleur) {
  if (couleur != common::TCouleur::Lime) return GetSysColorBrush(COLOR_BTNFACE);
  static const HBRUSH lime = CreateSolidBrush(RGB(0, 255, 0));
  return lime;
}
