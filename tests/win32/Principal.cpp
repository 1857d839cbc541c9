// Démarrage des essais de la fenêtre, comme celui du programme : contrôles communs. Sous wine,
// il faut un écran X (Xvfb) : sans lui la fenêtre se crée mais aucun tic ne lui arrive.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool SousWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (SousWine() && std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "Essai de la fenêtre sans écran X (DISPLAY absent) : lancer sous Xvfb "
                         "(outils/teste le fait).\n");
    return 1;
  }
  const INITCOMMONCONTROLSEX communs{sizeof communs,
                                     ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&communs);
  return RUN_ALL_TESTS();
}
