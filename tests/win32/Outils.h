// Outils des essais de la fenêtre Win32 : contrôles trouvés par leur identifiant, lus par les
// messages de Windows ; messages pompés par le même chemin que la boucle du programme.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

// Pompe les messages en attente, comme la boucle du programme (IsDialogMessage compris).
void Pompe();
// Pompe jusqu'à ce que la condition soit vraie ; faux si elle ne l'est pas devenue avant le
// délai de garde (qui n'évite qu'un essai bloqué).
bool Attend(const std::function<bool()>& condition, DWORD delaiGarde = 15000);

// Descendant de la fenêtre qui porte cet identifiant (les contrôles des pages sont des
// petits-enfants) ; nul s'il n'y en a pas.
HWND ParId(HWND fenetre, int id);
// Le contrôle de ce nom dans la description commune ; nul s'il n'existe pas.
HWND ParNom(HWND fenetre, std::string_view nom);

std::string Texte(HWND fenetre);
std::wstring Classe(HWND fenetre);
bool Actif(HWND fenetre);
// Rectangle dans la mère.
RECT Place(HWND fenetre);
// Police du contrôle (WM_GETFONT).
LOGFONTW Police(HWND controle);
// Le contrôle dessiné dans une image par WM_PRINTCLIENT, comme il se peint à l'écran.
class TCapture {
 public:
  explicit TCapture(HWND controle);
  ~TCapture();
  TCapture(const TCapture&) = delete;
  TCapture& operator=(const TCapture&) = delete;
  COLORREF Pixel(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP image_;
  HGDIOBJ ancienne_;
};
// Couleur d'un point du contrôle.
COLORREF Pixel(HWND controle, POINT point);
// Fond d'une étiquette (à droite de son texte) ou d'un panneau (à gauche de sa légende).
COLORREF FondEtiquette(HWND etiquette);
COLORREF FondPanneau(HWND panneau);
// Chemin aux séparateurs de Windows, tel qu'on le tape dans un dialogue.
std::string Natif(std::string chemin);
// Taille de ce texte dans la police du contrôle, lignes séparées par CR, LF ou CR LF.
SIZE TailleTexte(HWND controle, std::string_view texte);

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string EnTexte(const RECT& r);  // « (x, y, l × h) », pour les messages d'échec
