// Courbes dans le navigateur : menu du clic droit, navigateur par défaut.
#include <windows.h>

#include <shellapi.h>

#include "fenetre/Description.h"
#include "win32/Larges.h"
#include "win32/Ulumo1.h"

namespace {
// Ids start at 1 because TrackPopupMenu, asked to return the command, gives 0 when the menu is
// closed without a choice.
constexpr UINT kIdCourbes = 1;
constexpr UINT kIdEnregistrements = 2;
}  // namespace

void TForm1::CourbesClick() { OuvreCourbes({}); }
void TForm1::EnregistrementsClick() { OuvreCourbes(fenetre::kAncreEnregistrements); }

void TForm1::OuvreCourbes(std::string_view ancre) {
  const std::optional<std::string> adresse = programme_.AdresseAOuvrir(ancre);
  // With no address to open, nothing is launched and no message is shown. Otherwise
  // ouvreNavigateur, when set, takes the place of the shell call.
  if (!adresse) return;
  if (ouvreNavigateur) {
    ouvreNavigateur(*adresse);
    return;
  }
  ShellExecuteW(hwnd_, L"open", EnLarge(*adresse).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TForm1::OnContextMenu(int x, int y) {
  if (x == -1 && y == -1) {  // touche du menu : sous le coin de la fenêtre
    RECT r{};
    GetWindowRect(hwnd_, &r);
    x = r.left + 20;
    y = r.top + 40;
  }
  const HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kIdCourbes, EnLarge(fenetre::kMenuCourbes).c_str());
  AppendMenuW(menu, MF_STRING, kIdEnregistrements, EnLarge(fenetre::kMenuEnregistrements).c_str());
  // TPM_RETURNCMD hands the choice back here and TPM_NONOTIFY keeps the menu from notifying the
  // window, so the menu can be destroyed before the choice is acted on.
  const UINT choix = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, 0, hwnd_, nullptr));
  DestroyMenu(menu);
  if (choix == kIdCourbes) CourbesClick();
  if (choix == kIdEnregistrements) EnregistrementsClick();
}
