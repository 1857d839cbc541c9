// Procédure de la fenêtre : elle ne fait que passer chaque message à son gestionnaire.
#include <windows.h>

#include <commctrl.h>

#include "win32/Couleurs.h"
#include "win32/Ulumo1.h"

LRESULT CALLBACK TForm1::Procedure(HWND fenetre, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* creee = static_cast<TForm1*>(reinterpret_cast<const CREATESTRUCTW*>(l)->lpCreateParams);
    creee->hwnd_ = fenetre;
    SetWindowLongPtrW(fenetre, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creee));
  }
  auto* moi = reinterpret_cast<TForm1*>(GetWindowLongPtrW(fenetre, GWLP_USERDATA));
  if (moi == nullptr) return DefWindowProcW(fenetre, message, w, l);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(fenetre, GWLP_USERDATA, 0);
    moi->hwnd_ = nullptr;
    return DefWindowProcW(fenetre, message, w, l);
  }
  return moi->Traite(message, w, l);
}

LRESULT TForm1::Traite(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_SIZE:
      OnSize(static_cast<UINT>(w));
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(w), HIWORD(w));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(l));
    case WM_TIMER:
      OnTimer(w);
      return 0;
    case WM_CTLCOLORSTATIC:
      return OnCtlColorStatic(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l), w, l);
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(w), *reinterpret_cast<const RECT*>(l));
      return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(w), HIWORD(w) != 0);
      if (HIWORD(w) != 0) break;  // réduite : le focus reste à la fenêtre
      return 0;
    case WM_SETFOCUS:
      if (focus_ != nullptr && IsWindow(focus_)) SetFocus(focus_);
      return 0;
    case WM_SHOWWINDOW:
      OnShowWindow(w != FALSE, static_cast<UINT>(l));
      break;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(l));
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_CONTEXTMENU:  // clic droit sur la fenêtre ou une page, remonté par les enfants
      OnContextMenu(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case kWmPanne:
      OnPanne();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, w, l);
}

void TForm1::OnSize(UINT etat) {
  // Réduite, la fenêtre garde sa disposition.
  if (prete_ && etat != SIZE_MINIMIZED) FormResize();
}

LRESULT TForm1::OnNotify(const NMHDR& notification) {
  if (notification.hwndFrom == pagecontrol1.Handle() && notification.code == TCN_SELCHANGE)
    MontrePage(pagecontrol1.Courant());
  return 0;
}

// Fond des étiquettes des entrées binaires : leur couleur d'état.
LRESULT TForm1::OnCtlColorStatic(HDC dc, HWND controle, WPARAM w, LPARAM l) {
  for (int i = 0; i < common::NbPlaces(common::TGenre::EB); ++i) {
    const auto* etiquette = static_cast<const TEtiquette*>(ControleValeur(common::TGenre::EB, i));
    if (etiquette->Handle() == controle && etiquette->Fond()) {
      SetBkColor(dc, Couleur(*etiquette->Fond()));
      SetTextColor(dc, GetSysColor(etiquette->Actif() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      return reinterpret_cast<LRESULT>(Brosse(*etiquette->Fond()));
    }
  }
  return DefWindowProcW(hwnd_, WM_CTLCOLORSTATIC, w, l);
}

// Autre écran, autre densité : la place proposée par Windows, de nouvelles polices, une
// nouvelle disposition.
void TForm1::OnDpiChanged(int ppp, const RECT& suggere) {
  ppp_ = ppp;
  FixePoliceFenetre();
  SetWindowPos(hwnd_, nullptr, suggere.left, suggere.top, suggere.right - suggere.left,
               suggere.bottom - suggere.top, SWP_NOZORDER | SWP_NOACTIVATE);
  FormResize();
}

// Le focus quitte la fenêtre avec elle et revient au même contrôle.
void TForm1::OnActivate(UINT etat, bool reduite) {
  if (etat == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(hwnd_, focus)) focus_ = focus;
  } else if (!reduite && focus_ != nullptr && IsWindow(focus_)) {
    SetFocus(focus_);
  }
}

// Fenêtre montrée (pas rendue après réduction) : sa page active l'est aussi.
void TForm1::OnShowWindow(bool montree, UINT cause) {
  if (montree && cause == 0) PageMontree(pages_[pagecontrol1.Courant()]->Sorte());
}

// Aucune taille minimale, comme la fenêtre Qt : une toute petite fenêtre garde une police
// d'au moins un point.
void TForm1::OnGetMinMaxInfo(MINMAXINFO& limites) { limites.ptMinTrackSize = {1, 1}; }

void TForm1::OnPaint() {
  PAINTSTRUCT ps;
  BeginPaint(hwnd_, &ps);
  FormPaint();
  EndPaint(hwnd_, &ps);
}

// Fermée par l'utilisateur, la fenêtre finit le programme.
void TForm1::OnDestroy() {
  Timer1.Arrete();
  if (!detruite_) PostQuitMessage(0);
}

// Changement d'onglet : la nouvelle page montrée, puis son gestionnaire d'affichage.
void TForm1::MontrePage(int index) {
  if (index < 0 || index >= fenetre::kNbPages) return;
  if (pagecontrol1.Courant() != index) pagecontrol1.FixeCourant(index);
  pages_[index]->Montre(true);
  for (int n = 0; n < fenetre::kNbPages; ++n)
    if (n != index) pages_[n]->Montre(false);
  // Le focus ne reste pas sur un contrôle caché : il passe aux onglets.
  const HWND focus = GetFocus();
  if (IsWindowVisible(hwnd_) && focus != nullptr && IsChild(hwnd_, focus) && !IsWindowVisible(focus))
    SetFocus(pagecontrol1.Handle());
  if (IsWindowVisible(hwnd_)) PageMontree(pages_[index]->Sorte());
}

bool TForm1::ToucheClasseur(const MSG& message) {
  if (message.message != WM_KEYDOWN || (GetKeyState(VK_CONTROL) & 0x8000) == 0) return false;
  const bool arriere = GetKeyState(VK_SHIFT) & 0x8000;
  int pas = 0;
  if (message.wParam == VK_TAB) pas = arriere ? -1 : 1;
  if (message.wParam == VK_NEXT) pas = 1;
  if (message.wParam == VK_PRIOR) pas = -1;
  const HWND focus = GetFocus();
  bool dedans = focus != nullptr && focus == pagecontrol1.Handle();
  for (const TPage* page : pages_) dedans = dedans || IsChild(page->Handle(), focus);
  if (pas == 0) return false;
  // Hors du classeur, Ctrl+Tab ne fait rien (IsDialogMessage y verrait un Tab).
  if (!dedans) return message.wParam == VK_TAB;
  MontrePage((pagecontrol1.Courant() + pas + fenetre::kNbPages) % fenetre::kNbPages);
  return true;
}

void TForm1::PageMontree(fenetre::TPage page) {
  for (const fenetre::TLienPage<TForm1>& lien : fenetre::kGestionnairesPages<TForm1>)
    if (lien.page == page) (this->*lien.gestionnaire)();
}

void TForm1::OnPanne() {
  while (!pannes_.empty()) {
    const std::string message = std::move(pannes_.front());
    pannes_.pop_front();
    MontreErreur(message);
  }
}
