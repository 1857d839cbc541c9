/*
 * Implements a coloured panel that behaves as a button, with its own window class. Procedure finds
 * the object through the window's user data and hands the message to Traite, which paints, keeps
 * the font and follows the mouse. A press sets enfonce_ and captures the mouse; the release
 * decides whether BN_CLICKED goes to the parent.
 */
#include "win32/TPanneauBouton.h"

#include <windowsx.h>

#include "win32/Couleurs.h"

namespace {

constexpr wchar_t kClasse[] = L"TPanneauBouton";

}  // namespace

void TPanneauBouton::Cree(HWND mere, const fenetre::TControle& controle) {
  // Sans CS_DBLCLKS : un second clic rapproché reste un appui.
  static const ATOM classe = [] {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = Procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = kClasse;
    return RegisterClassExW(&c);
  }();
  (void)classe;
  CreeFenetre(0, kClasse, 0, mere, controle, controle.legende);
  // Set only once the window exists: messages sent during creation find no object and go to
  // DefWindowProcW.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TPanneauBouton::Colore(common::TCouleur couleur) {
  if (couleur_ == couleur) return;
  couleur_ = couleur;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CALLBACK TPanneauBouton::Procedure(HWND panneau, UINT message, WPARAM w, LPARAM l) {
  auto* moi = reinterpret_cast<TPanneauBouton*>(GetWindowLongPtrW(panneau, GWLP_USERDATA));
  if (moi == nullptr) return DefWindowProcW(panneau, message, w, l);
  return moi->Traite(message, w, l);
}

LRESULT TPanneauBouton::Traite(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      Dessine(BeginPaint(hwnd_, &ps));
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Dessine(reinterpret_cast<HDC>(w));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // tout est peint par WM_PAINT
    case WM_SETFONT:
      police_ = reinterpret_cast<HFONT>(w);
      // The low word of lParam says whether the sender wants an immediate redraw.
      if (LOWORD(l)) InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(police_);
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default procedure stores the new text first; the repaint then reads it back from the
      // window.
      const LRESULT resultat = DefWindowProcW(hwnd_, message, w, l);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return resultat;
    }
    case WM_LBUTTONDOWN:
      enfonce_ = true;
      // With the capture, the release reaches the panel even when the pointer has left it.
      SetCapture(hwnd_);
      return 0;
    case WM_LBUTTONUP:
      Relache(l);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture, to another window for instance, cancels the press, so a later release
      // is no click.
      enfonce_ = false;
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, w, l);
  }
}

// Le clic vient au relâchement du bouton gauche sur le panneau, comme pour un bouton.
void TPanneauBouton::Relache(LPARAM position) {
  RECT r;
  GetClientRect(hwnd_, &r);
  // The signed macros matter: under capture, a pointer left of or above the panel gives negative
  // coordinates.
  const POINT p{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  // Decided before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so clears enfonce_.
  const bool clique = enfonce_ && PtInRect(&r, p) && Actif();
  if (GetCapture() == hwnd_) ReleaseCapture();
  enfonce_ = false;
  // Sent last, when capture and press are already reset, so the parent's handler finds the panel
  // at rest.
  if (clique)
    SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd_));
}

void TPanneauBouton::Dessine(HDC dc) {
  RECT r;
  GetClientRect(hwnd_, &r);
  FillRect(dc, &r, Brosse(couleur_));
  DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
  const int longueur = GetWindowTextLengthW(hwnd_);
  std::wstring texte(static_cast<size_t>(longueur) + 1, L'\0');
  texte.resize(static_cast<size_t>(GetWindowTextW(hwnd_, texte.data(), longueur + 1)));
  const HGDIOBJ ancienne = SelectObject(dc, police_ != nullptr ? police_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(Actif() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextW(dc, texte.c_str(), static_cast<int>(texte.size()), &r,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The previous font goes back into the context, which belongs to the caller.
  SelectObject(dc, ancienne);
}
