/*
 * Shows a system message box under a thread-local CBT hook, which relabels the OK button on
 * activation and then removes itself.
 */
#include "win32/BoiteOui.h"

#include "fenetre/Description.h"
#include "win32/Larges.h"

namespace {

thread_local HHOOK crochet = nullptr;

void Decroche() {
  if (crochet != nullptr) UnhookWindowsHookEx(crochet);
  crochet = nullptr;
}

// La première boîte activée du fil après l'appel est la nôtre.
LRESULT CALLBACK Crochet(int code, WPARAM w, LPARAM l) {
  // Copied first, because Decroche clears crochet before CallNextHookEx is reached.
  const HHOOK moi = crochet;
  if (code == HCBT_ACTIVATE) {
    const HWND boite = reinterpret_cast<HWND>(w);
    if (const HWND ok = GetDlgItem(boite, IDOK)) {
      SetWindowTextW(ok, EnLarge(fenetre::kBoutonOui).c_str());
      Decroche();
    }
  }
  return CallNextHookEx(moi, code, w, l);
}

}  // namespace

void BoiteOui(HWND proprietaire, UINT icone, std::string_view titre, std::string_view texte) {
  Decroche();
  crochet = SetWindowsHookExW(WH_CBT, Crochet, nullptr, GetCurrentThreadId());
  MessageBoxW(proprietaire, EnLarge(texte).c_str(), EnLarge(titre).c_str(), MB_OK | icone);
  // Removes the hook if the box failed to open; after a normal activation this does nothing.
  Decroche();
}
