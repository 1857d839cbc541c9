/*
 * Turns test gestures into real input: each press, release or key sequence becomes INPUT records
 * that Envoie hands to SendInput in one call. Clicks on a control get their screen point from
 * Ecran and are built by Souris; keys are built by Clavier. Sending does not wait for the effect,
 * so a caller needs Digere or its own Attend before checking a result.
 */
#include "Saisie.h"

#include <gtest/gtest.h>

#include <vector>

#include "Outils.h"

bool PremierPlan(HWND fenetre) {
  SetForegroundWindow(fenetre);
  return Attend([fenetre] { return GetForegroundWindow() == fenetre; });
}

POINT Ecran(HWND controle) {
  RECT r;
  GetClientRect(controle, &r);
  return Ecran(controle, {r.right / 2, r.bottom / 2});
}

POINT Ecran(HWND controle, POINT dans) {
  ClientToScreen(controle, &dans);
  return dans;
}

namespace {

INPUT Souris(POINT ecran, DWORD drapeaux) {
  // Coordonnées absolues sur 0..65535 de l'écran principal, arrondies au-dessus pour retomber
  // sur le même pixel.
  const LONG largeur = GetSystemMetrics(SM_CXSCREEN), hauteur = GetSystemMetrics(SM_CYSCREEN);
  INPUT entree{};
  entree.type = INPUT_MOUSE;
  // On a width of 1920, x = 1 gives (65536 + 1919) / 1920 = 35, which maps back to 35 * 1920 /
  // 65536 = 1; rounding down to 34 would land on pixel 0. The 64-bit product keeps large
  // coordinates from overflowing.
  entree.mi.dx = static_cast<LONG>((int64_t{ecran.x} * 65536 + largeur - 1) / largeur);
  entree.mi.dy = static_cast<LONG>((int64_t{ecran.y} * 65536 + hauteur - 1) / hauteur);
  entree.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | drapeaux;
  return entree;
}

void Envoie(std::vector<INPUT> entrees) {
  SendInput(static_cast<UINT>(entrees.size()), entrees.data(), sizeof(INPUT));
}

INPUT Clavier(WORD touche, WORD caractere, DWORD drapeaux) {
  INPUT entree{};
  entree.type = INPUT_KEYBOARD;
  entree.ki.wVk = touche;
  entree.ki.wScan = caractere;
  entree.ki.dwFlags = drapeaux;
  return entree;
}

}  // namespace

void Appuie(POINT ecran, bool droit) {
  Envoie({Souris(ecran, droit ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN)});
}

void Relache(POINT ecran, bool droit) {
  Envoie({Souris(ecran, droit ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)});
}

void Clic(HWND controle, bool droit) {
  const POINT p = Ecran(controle);
  Appuie(p, droit);
  Relache(p, droit);
}

void DoubleClic(HWND controle, bool droit) {
  Clic(controle, droit);
  Clic(controle, droit);
}

void Digere() {
  // The high word tells what is in the queue now; the low word covers just what arrived since the
  // last call and would miss older input.
  const bool vide = Attend([] { return (HIWORD(GetQueueStatus(QS_INPUT)) & QS_INPUT) == 0; });
  if (!vide) ADD_FAILURE() << "entrées réelles jamais traitées";
}

void Touche(WORD touche) { Envoie({Clavier(touche, 0, 0), Clavier(touche, 0, KEYEVENTF_KEYUP)}); }

void ToucheAvec(WORD modificateur, WORD touche) {
  Envoie({Clavier(modificateur, 0, 0), Clavier(touche, 0, 0), Clavier(touche, 0, KEYEVENTF_KEYUP),
          Clavier(modificateur, 0, KEYEVENTF_KEYUP)});
}

void Tape(std::wstring_view texte) {
  std::vector<INPUT> entrees;
  for (wchar_t c : texte) {
    // With KEYEVENTF_UNICODE the virtual key must be 0 and wScan carries the UTF-16 unit.
    entrees.push_back(Clavier(0, c, KEYEVENTF_UNICODE));
    entrees.push_back(Clavier(0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
  }
  Envoie(std::move(entrees));
}
