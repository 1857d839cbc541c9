/*
 * Finds the dots per inch of a window or of the system, preferring the recent user32 functions and
 * falling back on the screen's device context. Each function pointer is looked up once, at the
 * first call.
 */
#include "win32/Ppp.h"

namespace {

template <class T>
T Fonction(const char* nom) {
  // Null when this Windows lacks the function; importing it directly would keep the program from
  // starting there.
  const FARPROC adresse = GetProcAddress(GetModuleHandleW(L"user32.dll"), nom);
  return reinterpret_cast<T>(reinterpret_cast<void*>(adresse));
}

int PppEcran() {
  const HDC ecran = GetDC(nullptr);
  const int ppp = GetDeviceCaps(ecran, LOGPIXELSX);
  ReleaseDC(nullptr, ecran);
  return ppp > 0 ? ppp : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

int PppFenetre(HWND fenetre) {
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = Fonction<TGetDpiForWindow>("GetDpiForWindow");
  if (getDpiForWindow != nullptr && fenetre != nullptr)
    if (const UINT ppp = getDpiForWindow(fenetre); ppp > 0) return static_cast<int>(ppp);
  return PppEcran();
}

int PppSysteme() {
  using TGetDpiForSystem = UINT(WINAPI*)();
  static const auto getDpiForSystem = Fonction<TGetDpiForSystem>("GetDpiForSystem");
  if (getDpiForSystem != nullptr)
    if (const UINT ppp = getDpiForSystem(); ppp > 0) return static_cast<int>(ppp);
  return PppEcran();
}
