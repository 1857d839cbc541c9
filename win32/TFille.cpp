/*
 * Common base of the controls: creates the child window from its description, then reads and
 * writes its state through Win32 calls. The window holds the text, font and enabled state; setters
 * compare with it first and do nothing when the value is already there.
 */
#include "win32/TFille.h"

#include "win32/Larges.h"

void TFille::CreeFenetre(DWORD styleEtendu, const wchar_t* classe, DWORD style, HWND mere,
                         const fenetre::TControle& controle, std::string_view texte) {
  // Only the address is kept, so the description must outlive this object.
  decrit_ = &controle;
  style |= WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  if (!controle.actif) style |= WS_DISABLED;
  hwnd_ = CreateWindowExW(styleEtendu, classe, EnLarge(texte).c_str(), style, 0, 0, 0, 0, mere,
                          IdFille(controle.id), GetModuleHandleW(nullptr), nullptr);
}

std::string TFille::Texte() const {
  const int longueur = GetWindowTextLengthW(hwnd_);
  std::wstring texte(static_cast<size_t>(longueur) + 1, L'\0');
  // The announced length can exceed the real one; the count actually copied decides, and drops the
  // terminating null.
  texte.resize(static_cast<size_t>(GetWindowTextW(hwnd_, texte.data(), longueur + 1)));
  return EnUtf8(texte);
}

void TFille::FixeTexte(std::string_view texte) {
  // On an edit control, writing the same text again would also raise EN_CHANGE.
  if (Texte() != texte) SetWindowTextW(hwnd_, EnLarge(texte).c_str());
}

bool TFille::Actif() const { return IsWindowEnabled(hwnd_) != FALSE; }

void TFille::Active(bool actif) {
  if (Actif() != actif) EnableWindow(hwnd_, actif);
}

void TFille::FixePolice(HFONT police) {
  if (Police() != police) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(police), FALSE);
}

HFONT TFille::Police() const {
  return reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
}

UINT TFille::DrapeauxPlace() {
  // suspendu_ is a counter, so nested TSansDessin objects keep drawing off until the last one is
  // gone.
  return SWP_NOZORDER | SWP_NOACTIVATE | (suspendu_ > 0 ? SWP_NOREDRAW : 0);
}

void TFille::Pose(int gauche, int haut, int largeur, int hauteur) {
  // Deliberately not virtual: TSpinEdit's Rectangle also covers its arrows, while this function
  // places hwnd_ alone.
  const RECT actuel = TFille::Rectangle();
  if (largeur < 0) largeur = actuel.right - actuel.left;
  if (hauteur < 0) hauteur = actuel.bottom - actuel.top;
  if (actuel.left == gauche && actuel.top == haut && actuel.right - actuel.left == largeur &&
      actuel.bottom - actuel.top == hauteur)
    return;
  SetWindowPos(hwnd_, nullptr, gauche, haut, largeur, hauteur, DrapeauxPlace());
}

RECT TFille::Rectangle() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
  return r;
}
