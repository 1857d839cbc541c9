/*
 * Lets tests drive a real window from its own thread: messages are pumped until a condition holds,
 * then controls are found and their text, font, place or pixels read. Pixels come from a memory
 * image of the control, not from the screen. The colour helpers go through that capture, and
 * lookup by name goes through lookup by identifier.
 */
#include "Outils.h"

#include <algorithm>
#include <sstream>

#include "fenetre/Description.h"
#include "win32/Boucle.h"
#include "win32/Larges.h"

void Pompe() {
  MSG message;
  // WM_QUIT is taken off the queue but not dispatched, so that closing one window does not end the
  // run of the tests.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    if (message.message != WM_QUIT) DistribueMessage(message);
}

bool Attend(const std::function<bool()>& condition, DWORD delaiGarde) {
  const ULONGLONG fin = GetTickCount64() + delaiGarde;
  for (;;) {
    Pompe();
    // The condition is evaluated before the deadline, so it gets at least one try even with a
    // delay of zero.
    if (condition()) return true;
    if (GetTickCount64() >= fin) return false;
    // Sleeps at most 10 ms, so conditions that no message announces are still checked regularly.
    // MWMO_INPUTAVAILABLE also wakes it for input already seen but left in the queue.
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

namespace {

struct TRecherche {
  int id;
  HWND trouve;
};

BOOL CALLBACK Compare(HWND fenetre, LPARAM l) {
  auto* recherche = reinterpret_cast<TRecherche*>(l);
  if (GetDlgCtrlID(fenetre) != recherche->id) return TRUE;
  recherche->trouve = fenetre;
  // FALSE stops the enumeration at the first match.
  return FALSE;
}

}  // namespace

HWND ParId(HWND fenetre, int id) {
  TRecherche recherche{id, nullptr};
  EnumChildWindows(fenetre, Compare, reinterpret_cast<LPARAM>(&recherche));
  return recherche.trouve;
}

HWND ParNom(HWND fenetre, std::string_view nom) {
  const fenetre::TControle* controle = fenetre::Controle(nom);
  return controle != nullptr ? ParId(fenetre, controle->id) : nullptr;
}

std::string Texte(HWND fenetre) {
  // One more character leaves room for the terminating null. The text is then cut to the length
  // really copied.
  std::wstring texte(static_cast<size_t>(GetWindowTextLengthW(fenetre)) + 1, L'\0');
  texte.resize(static_cast<size_t>(GetWindowTextW(fenetre, texte.data(), int(texte.size()))));
  return EnUtf8(texte);
}

std::wstring Classe(HWND fenetre) {
  wchar_t classe[128] = {};
  GetClassNameW(fenetre, classe, 128);
  return classe;
}

bool Actif(HWND fenetre) { return IsWindowEnabled(fenetre) != FALSE; }

RECT Place(HWND fenetre) {
  RECT r{};
  GetWindowRect(fenetre, &r);
  // The rectangle is converted as two points, its top left and bottom right corners.
  MapWindowPoints(HWND_DESKTOP, GetParent(fenetre), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

LOGFONTW Police(HWND controle) {
  LOGFONTW police{};
  const auto objet = reinterpret_cast<HGDIOBJ>(SendMessageW(controle, WM_GETFONT, 0, 0));
  if (objet != nullptr) GetObjectW(objet, sizeof police, &police);
  return police;
}

TCapture::TCapture(HWND controle) {
  RECT r;
  GetClientRect(controle, &r);
  const HDC ecran = GetDC(controle);
  dc_ = CreateCompatibleDC(ecran);
  // The bitmap is made compatible with the control's context, because a new memory context starts
  // out monochrome. At least one pixel each way keeps an empty control from giving an empty size.
  image_ = CreateCompatibleBitmap(ecran, std::max<LONG>(r.right, 1), std::max<LONG>(r.bottom, 1));
  ReleaseDC(controle, ecran);
  ancienne_ = SelectObject(dc_, image_);
  SendMessageW(controle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT | PRF_ERASEBKGND);
}

TCapture::~TCapture() {
  // The bitmap must leave the context before it is deleted, hence this order.
  SelectObject(dc_, ancienne_);
  DeleteObject(image_);
  DeleteDC(dc_);
}

COLORREF Pixel(HWND controle, POINT point) { return TCapture(controle).Pixel(point.x, point.y); }

COLORREF FondEtiquette(HWND etiquette) {
  RECT r;
  GetClientRect(etiquette, &r);
  return Pixel(etiquette, {r.right - 2, r.bottom / 2});
}

COLORREF FondPanneau(HWND panneau) {
  RECT r;
  GetClientRect(panneau, &r);
  return Pixel(panneau, {3, r.bottom / 2});
}

std::string Natif(std::string chemin) {
  std::replace(chemin.begin(), chemin.end(), '/', '\\');
  return chemin;
}

SIZE TailleTexte(HWND controle, std::string_view texte) {
  const std::wstring large = EnLarge(texte);
  const HDC dc = GetDC(controle);
  const HGDIOBJ ancienne =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(controle, WM_GETFONT, 0, 0)));
  SIZE taille{0, 0};
  TEXTMETRICW mesure{};
  GetTextMetricsW(dc, &mesure);
  // Ligne par ligne : la plus large, et autant de hauteurs de ligne que de lignes.
  size_t debut = 0;
  for (;;) {
    size_t fin = large.find_first_of(L"\r\n", debut);
    const std::wstring_view ligne(large.data() + debut, (fin == std::wstring::npos ? large.size() : fin) - debut);
    SIZE s{0, 0};
    // An empty line has no width to measure but still counts for its height below.
    if (!ligne.empty()) GetTextExtentPoint32W(dc, ligne.data(), int(ligne.size()), &s);
    taille.cx = std::max(taille.cx, s.cx);
    taille.cy += mesure.tmHeight;
    if (fin == std::wstring::npos) break;
    // CR LF counts as one break: "a\r\nb" makes two lines, while "a\n\nb" makes three.
    if (large[fin] == L'\r' && fin + 1 < large.size() && large[fin + 1] == L'\n') ++fin;
    debut = fin + 1;
  }
  SelectObject(dc, ancienne);
  ReleaseDC(controle, dc);
  return taille;
}

std::string EnTexte(const RECT& r) {
  std::ostringstream texte;
  texte << "(" << r.left << ", " << r.top << ", " << r.right - r.left << " × " << r.bottom - r.top
        << ")";
  return texte.str();
}
