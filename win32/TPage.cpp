/*
 * Creates a tab page as a plain child window whose procedure relays its controls' messages to its
 * parent. Pages start hidden, since they are created without WS_VISIBLE, and Montre switches them.
 * The window class is registered once, on the first Cree.
 */
#include "win32/TPage.h"

#include "win32/Larges.h"
#include "win32/TFille.h"

namespace {

constexpr wchar_t kClasse[] = L"TPage";

}  // namespace

LRESULT CALLBACK TPage::Procedure(HWND page, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      // Controls notify their direct parent, which is the page. The answer is passed back too: for
      // the WM_CTLCOLOR messages it is the brush the control paints its background with.
      return SendMessageW(GetParent(page), message, w, l);
    default:
      return DefWindowProcW(page, message, w, l);
  }
}

void TPage::Cree(HWND mere, const fenetre::TPageDecrite& page) {
  static const ATOM classe = [] {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = Procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Windows expects a system colour index plus one here, so that it can be told from a null
    // brush.
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = kClasse;
    return RegisterClassExW(&c);
  }();
  (void)classe;
  sorte_ = page.page;
  // WS_EX_CONTROLPARENT : la touche Tab entre dans la page.
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClasse, EnLarge(page.nom).c_str(),
                          WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, mere, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
}

void TPage::Montre(bool montree) { ShowWindow(hwnd_, montree ? SW_SHOW : SW_HIDE); }

void TPage::Pose(const RECT& place) {
  RECT actuel{};
  GetWindowRect(hwnd_, &actuel);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&actuel), 2);
  if (EqualRect(&actuel, &place)) return;
  // SWP_NOREDRAW leaves the moved page unpainted; the caller has to redraw afterwards.
  SetWindowPos(hwnd_, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}
