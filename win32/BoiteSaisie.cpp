/*
 * Asks for one line of text in a modal dialog whose template is assembled in memory as 16-bit
 * words. BoiteSaisie lays out the controls, then hands a TSaisie to the dialog through its
 * creation parameter. Procedure fills the controls from that struct and, on OK, writes the typed
 * text back into it, to be read once the modal call returns.
 */
#include "win32/BoiteSaisie.h"

#include <vector>

#include "fenetre/Description.h"
#include "win32/Larges.h"

namespace {

// Modèle DLGTEMPLATE : mots de 16 bits, chaque élément aligné sur 32 bits.
class TModele {
 public:
  // elements must equal the number of Element calls that follow, since the system reads that many
  // items. style must contain DS_SETFONT, or the font words would be taken for the first item.
  TModele(DWORD style, short largeur, short hauteur, WORD elements) {
    Double(style);
    Double(0);
    mots_.push_back(elements);
    Coordonnees(0, 0, largeur, hauteur);
    mots_.push_back(0);  // pas de menu
    mots_.push_back(0);  // classe de dialogue
    Chaine(L"");         // titre, mis à l'initialisation
    mots_.push_back(8);  // police : 8 points
    Chaine(L"MS Shell Dlg");
  }

  // atome : 0x0080 bouton, 0x0081 édition, 0x0082 statique.
  void Element(WORD atome, DWORD style, short x, short y, short cx, short cy, WORD id,
               std::wstring_view texte = L"") {
    // An even count of words means a 32-bit boundary. The header here takes 26 words, so the first
    // item needs no padding; its 13 words end at 39, and one zero brings the second to 40.
    if (mots_.size() % 2 != 0) mots_.push_back(0);
    Double(style | WS_CHILD | WS_VISIBLE);
    Double(0);
    Coordonnees(x, y, cx, cy);
    mots_.push_back(id);
    mots_.push_back(0xFFFF);
    mots_.push_back(atome);
    Chaine(texte);
    mots_.push_back(0);  // pas de données de création
  }

  // Valid until the next Element call, which may reallocate the vector.
  const DLGTEMPLATE* Donnees() const { return reinterpret_cast<const DLGTEMPLATE*>(mots_.data()); }

 private:
  void Double(DWORD d) {
    mots_.push_back(LOWORD(d));
    mots_.push_back(HIWORD(d));
  }
  void Coordonnees(short x, short y, short cx, short cy) {
    for (short v : {x, y, cx, cy}) mots_.push_back(static_cast<WORD>(v));
  }
  void Chaine(std::wstring_view texte) {
    mots_.insert(mots_.end(), texte.begin(), texte.end());
    mots_.push_back(0);
  }

  std::vector<WORD> mots_;
};

struct TSaisie {
  std::wstring titre, invite, texte;
};

// Centrée sur la fenêtre propriétaire, comme la boîte de saisie de la fenêtre Qt.
void Centre(HWND boite) {
  const HWND proprietaire = GetWindow(boite, GW_OWNER);
  if (proprietaire == nullptr) return;
  RECT p, b;
  GetWindowRect(proprietaire, &p);
  GetWindowRect(boite, &b);
  // An owner spanning 100 to 900 and a box 300 wide give x = 350, leaving 250 on each side.
  const int x = (p.left + p.right - (b.right - b.left)) / 2;
  const int y = (p.top + p.bottom - (b.bottom - b.top)) / 2;
  SetWindowPos(boite, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK Procedure(HWND boite, UINT message, WPARAM w, LPARAM l) {
  // Null until WM_INITDIALOG stores the pointer; earlier messages must not use it.
  auto* saisie = reinterpret_cast<TSaisie*>(GetWindowLongPtrW(boite, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      saisie = reinterpret_cast<TSaisie*>(l);
      SetWindowLongPtrW(boite, DWLP_USER, l);
      SetWindowTextW(boite, saisie->titre.c_str());
      SetDlgItemTextW(boite, kIdInviteSaisie, saisie->invite.c_str());
      const HWND edition = GetDlgItem(boite, kIdEditionSaisie);
      SetWindowTextW(edition, saisie->texte.c_str());
      SendMessageW(edition, EM_SETSEL, 0, -1);
      Centre(boite);
      SetFocus(edition);
      return FALSE;  // le focus est posé
    }
    case WM_COMMAND:
      if (LOWORD(w) == IDOK) {
        const HWND edition = GetDlgItem(boite, kIdEditionSaisie);
        // One extra character holds the terminator GetWindowTextW writes; resize then drops it:
        // "abc" takes 4, then 3.
        std::wstring texte(static_cast<size_t>(GetWindowTextLengthW(edition)) + 1, L'\0');
        texte.resize(static_cast<size_t>(GetWindowTextW(edition, texte.data(), int(texte.size()))));
        saisie->texte = texte;
      }
      if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
        EndDialog(boite, LOWORD(w));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<std::string> BoiteSaisie(HWND proprietaire, std::string_view titre,
                                       std::string_view invite, std::string_view propose) {
  // En unités de dialogue : l'invite, l'édition dessous, les boutons en bas à droite.
  TModele modele(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 230, 64, 4);
  modele.Element(0x0082, SS_LEFT | SS_NOPREFIX, 7, 7, 216, 10, kIdInviteSaisie);
  modele.Element(0x0081, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 216, 14,
                 kIdEditionSaisie);
  modele.Element(0x0080, BS_DEFPUSHBUTTON | WS_TABSTOP, 119, 43, 50, 14, IDOK,
                 EnLarge(fenetre::kBoutonOK));
  modele.Element(0x0080, BS_PUSHBUTTON | WS_TABSTOP, 173, 43, 50, 14, IDCANCEL,
                 EnLarge(fenetre::kBoutonAnnuler));
  TSaisie saisie{EnLarge(titre), EnLarge(invite), EnLarge(propose)};
  // The call blocks until EndDialog, so saisie and the template on this stack outlive the dialog.
  const INT_PTR fin = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), modele.Donnees(),
                                              proprietaire, Procedure,
                                              reinterpret_cast<LPARAM>(&saisie));
  // A dialog that could not be created returns -1 and also ends up here, like a cancel.
  if (fin != IDOK) return std::nullopt;
  return EnUtf8(saisie.texte);
}
