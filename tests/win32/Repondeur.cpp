/*
 * Answers modal boxes while the code that opened them is blocked in their loop. A thread timer,
 * still served by that loop, looks for an open box on each tic and hands it to the next queued
 * reply. A box that stays open too long after its reply is cancelled and counted, so a test fails
 * instead of hanging. The rest reads or clicks what a box contains.
 */
#include "Repondeur.h"

#include <commdlg.h>
#include <dlgs.h>

#include "Outils.h"
#include "win32/Larges.h"

namespace {

// The timer callback receives no pointer to an object, so the instance to call is kept here.
TRepondeur* actif = nullptr;

// Une réponse qui n'a pas fermé sa boîte (une touche qui n'est pas arrivée, par exemple) :
// au bout de ce nombre de tics, la boîte est annulée.
constexpr int kTicsDeGrace = 500;

bool EstBoite(HWND fenetre) {
  // "#32770" is the class Windows gives to dialog boxes. A box that has opened another modal one
  // is disabled, so the test on the enabled state picks the one on top.
  return IsWindowVisible(fenetre) && IsWindowEnabled(fenetre) && Classe(fenetre) == L"#32770";
}

BOOL CALLBACK Cherche(HWND fenetre, LPARAM l) {
  if (!EstBoite(fenetre)) return TRUE;
  *reinterpret_cast<HWND*>(l) = fenetre;
  return FALSE;
}

TIcone Icone(HICON icone) {
  const std::pair<const wchar_t*, TIcone> icones[] = {
      {IDI_QUESTION, TIcone::Question},
      {IDI_INFORMATION, TIcone::Information},
      {IDI_ERROR, TIcone::Erreur},
      {IDI_WARNING, TIcone::Attention},
  };
  if (icone == nullptr) return TIcone::Aucune;
  // Loading a system icon returns a shared handle, so comparing handles is enough to recognise it.
  for (const auto& [nom, sorte] : icones)
    if (LoadIconW(nullptr, nom) == icone) return sorte;
  return TIcone::Autre;
}

}  // namespace

bool TMessageVu::Lit(HWND boite) {
  // Le texte d'une boîte à messages est le statique 0xFFFF.
  const HWND statique = GetDlgItem(boite, 0xFFFF);
  if (statique == nullptr) return false;
  titre = Texte(boite);
  texte = Texte(statique);
  icone = TIcone::Aucune;
  boutons.clear();
  for (HWND c = GetWindow(boite, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    if (Classe(c) == L"Button") boutons.push_back(Texte(c));
    if (Classe(c) == L"Static" && (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
      icone = Icone(reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0)));
  }
  return true;
}

TRepondeur::TRepondeur() {
  actif = this;
  minuterie_ = SetTimer(nullptr, 0, 10, &TRepondeur::Tic);
}

TRepondeur::~TRepondeur() {
  KillTimer(nullptr, minuterie_);
  // The pointer is cleared only if it still designates this object, so a later instance keeps its
  // timer working.
  if (actif == this) actif = nullptr;
}

void CALLBACK TRepondeur::Tic(HWND, UINT, UINT_PTR, DWORD) {
  if (actif != nullptr) actif->Scrute();
}

HWND TRepondeur::BoiteOuverte() {
  HWND boite = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), Cherche, reinterpret_cast<LPARAM>(&boite));
  return boite;
}

void TRepondeur::Scrute() {
  const HWND boite = BoiteOuverte();
  if (boite == nullptr) return;
  // The same box is not given a second reply. It is left alone until the grace period runs out,
  // then cancelled by a posted message.
  if (boite == derniere_) {
    // Pas encore fermée : les touches de la réponse sont peut-être en route.
    if (++ticsDepuisReponse_ < kTicsDeGrace) return;
    ++forcees_;
    derniere_ = nullptr;
    PostMessageW(boite, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  if (reponses_.empty()) return;
  TReponse reponse = std::move(reponses_.front());
  // The reply leaves the queue, and the state is updated, before it is called: it may run a
  // message loop, where a new tic would otherwise find the same reply again.
  reponses_.pop_front();
  derniere_ = boite;
  ticsDepuisReponse_ = 0;
  ++donnees_;
  reponse(boite);
}

HWND TRepondeur::Bouton(HWND boite, std::string_view texte) {
  for (HWND c = GetWindow(boite, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    if (IsWindowVisible(c) && Classe(c) == L"Button" && Texte(c) == texte) return c;
  return nullptr;
}

bool TRepondeur::Clique(HWND boite, std::string_view texte) {
  const HWND bouton = Bouton(boite, texte);
  if (bouton != nullptr) SendMessageW(bouton, BM_CLICK, 0, 0);
  return bouton != nullptr;
}

namespace dialogue_ouvrir {

std::string Dossier(HWND boite) {
  std::wstring dossier(32768, L'\0');
  const LRESULT n = SendMessageW(boite, CDM_GETFOLDERPATH, dossier.size(),
                                 reinterpret_cast<LPARAM>(dossier.data()));
  // The length returned includes the terminating null, which is removed. An error or zero gives an
  // empty path.
  dossier.resize(n > 0 ? static_cast<size_t>(n) - 1 : 0);
  return EnUtf8(dossier);
}

std::string Filtre(HWND boite) { return Texte(GetDlgItem(boite, cmb1)); }

HWND CaseNom(HWND boite) {
  // Boîte combinée étendue du nom (cmb13), sa boîte combinée, son édition.
  HWND caseNom = GetDlgItem(boite, cmb13);
  // Goes down one level per class, from the extended combo box to its combo box, then to its edit.
  // A missing level leaves the last window found, and without cmb13 the plain edit edt1 is used.
  for (const wchar_t* classe : {L"ComboBox", L"Edit"})
    if (caseNom != nullptr)
      if (const HWND enfant = FindWindowExW(caseNom, nullptr, classe, nullptr)) caseNom = enfant;
  return caseNom != nullptr ? caseNom : GetDlgItem(boite, edt1);
}

}  // namespace dialogue_ouvrir
