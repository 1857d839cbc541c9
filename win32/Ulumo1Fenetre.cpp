// TForm1 vu de la logique : contrôles des voies et dialogues modaux.
#include <windows.h>

#include <commdlg.h>

#include <vector>

#include "fenetre/Description.h"
#include "win32/BoiteOui.h"
#include "win32/BoiteSaisie.h"
#include "win32/Larges.h"
#include "win32/Ulumo1.h"

using common::TCouleur;
using common::TGenre;

namespace {

// Chemins longs (préfixe \\?\ compris) : la taille la plus grande que Windows connaisse.
constexpr DWORD kTailleChemin = 32768;

std::wstring SansSeparateurFinal(std::wstring dossier) {
  // « C:\ » garde le sien.
  while (dossier.size() > 3 && (dossier.back() == L'\\' || dossier.back() == L'/'))
    dossier.pop_back();
  return dossier;
}

std::wstring DossierCourant() {
  std::vector<wchar_t> dossier(kTailleChemin, L'\0');
  const DWORD n = GetCurrentDirectoryW(kTailleChemin, dossier.data());
  // GetCurrentDirectoryW returns 0 on failure, and the size it needs when the buffer is too small;
  // both cases give an empty string.
  return n > 0 && n < kTailleChemin ? std::wstring(dossier.data(), n) : std::wstring();
}

// Le nom gardé est proposé dans la case du nom : relatif quand il est dans le dossier
// courant, sinon tel quel aux séparateurs de Windows.
std::wstring NomPropose(const std::wstring& propose, const std::wstring& courant) {
  if (propose.empty()) return {};
  std::wstring natif = propose;
  for (wchar_t& c : natif)
    if (c == L'/') c = L'\\';
  std::vector<wchar_t> complet(kTailleChemin, L'\0');
  wchar_t* fichier = nullptr;
  // fichier is set to the last component, inside complet itself, so complet must outlive it. It
  // stays null when the path ends with a separator; the name is then proposed with only its
  // slashes changed.
  const DWORD n = GetFullPathNameW(natif.c_str(), kTailleChemin, complet.data(), &fichier);
  if (n == 0 || n >= kTailleChemin || fichier == nullptr) return natif;
  const std::wstring dossier =
      SansSeparateurFinal(std::wstring(complet.data(), static_cast<size_t>(fichier - complet.data())));
  const std::wstring ici = SansSeparateurFinal(courant);
  // Ordinal comparison without regard to case, as suits Windows file names; both sides have
  // already lost their final separator.
  const bool memeDossier = CompareStringOrdinal(dossier.c_str(), int(dossier.size()), ici.c_str(),
                                                int(ici.size()), TRUE) == CSTR_EQUAL;
  return memeDossier ? std::wstring(fichier) : natif;
}

}  // namespace

// The common description gives the control's id, and Rang turns it into an index in controles_. A
// null result means that the channel has no such control, so callers test it before use.
TFille* TForm1::ControleValeur(TGenre genre, int i) const {
  const fenetre::TControle* c = fenetre::ControleValeur(genre, i);
  return c != nullptr ? controles_[fenetre::Rang(c->id)] : nullptr;
}

TFille* TForm1::ControleNom(TGenre genre, int i) const {
  const fenetre::TControle* c = fenetre::ControleNom(genre, i);
  return c != nullptr ? controles_[fenetre::Rang(c->id)] : nullptr;
}

void TForm1::FixeTitre(const std::string& titre) { SetWindowTextW(hwnd_, EnLarge(titre).c_str()); }
void TForm1::ActiveReglages(bool actif) { reglages.Active(actif); }
void TForm1::ActiveBoutonFichiers(bool actif) { boutonfichiers.Active(actif); }

void TForm1::MontreBoutonFichiers(const std::string& legende, TCouleur couleur) {
  boutonfichiers.FixeTexte(legende);
  boutonfichiers.Colore(couleur);
}

// Name and value are looked up separately: if one is missing, the other still changes.
void TForm1::ActiveVoie(TGenre genre, int i, bool actif) {
  if (TFille* nom = ControleNom(genre, i)) nom->Active(actif);
  if (TFille* valeur = ControleValeur(genre, i)) valeur->Active(actif);
}

bool TForm1::VoieActive(TGenre genre, int i) const {
  const TFille* valeur = ControleValeur(genre, i);
  return valeur != nullptr && valeur->Actif();
}

void TForm1::NommeVoie(TGenre genre, int i, const std::string& nom) {
  if (TFille* controle = ControleNom(genre, i)) controle->FixeTexte(nom);
}

void TForm1::AfficheValeurEA(int i, const std::string& texte) {
  if (TFille* valeur = ControleValeur(TGenre::EA, i)) valeur->FixeTexte(texte);
}

std::string TForm1::TexteSA(int i) const {
  const TFille* edition = ControleValeur(TGenre::SA, i);
  return edition != nullptr ? edition->Texte() : std::string();
}

// Un texte différent lève EN_CHANGE, donc valeurSAxChange, comme une frappe ; le même rien.
void TForm1::FixeTexteSA(int i, const std::string& texte) {
  if (TFille* edition = ControleValeur(TGenre::SA, i)) edition->FixeTexte(texte);
}

void TForm1::ColoreVoie(TGenre genre, int i, TCouleur couleur) {
  TFille* controle = ControleValeur(genre, i);
  if (controle == nullptr) return;
  // The casts are unchecked and rest on the genre: EB values must remain TEtiquette and SB values
  // TPanneauBouton. Other genres are left as they are.
  if (genre == TGenre::EB) static_cast<TEtiquette*>(controle)->Remplit(couleur);
  if (genre == TGenre::SB) static_cast<TPanneauBouton*>(controle)->Colore(couleur);
}

std::optional<std::string> TForm1::DialogueOuvrir(const std::string& nomPropose) {
  const std::wstring courant = DossierCourant();
  std::vector<wchar_t> nom(kTailleChemin, L'\0');
  const std::wstring propose = NomPropose(EnLarge(nomPropose), courant);
  // copy writes no final zero: the buffer is zero-filled and at most kTailleChemin - 1 characters
  // go in, so the last one still ends the string.
  propose.copy(nom.data(), std::min<size_t>(propose.size(), kTailleChemin - 1));
  // Libellé, motif, puis la fin de la liste (le zéro final de c_str).
  const std::wstring filtre =
      EnLarge(fenetre::kLibelleFiltre) + L'\0' + EnLarge(fenetre::kMotifFiltre) + L'\0';
  const std::wstring titre = EnLarge(fenetre::kTitreOuvrir);

  OPENFILENAMEW dialogue{};
  dialogue.lStructSize = sizeof dialogue;
  dialogue.hwndOwner = hwnd_;
  dialogue.lpstrFilter = filtre.c_str();
  dialogue.nFilterIndex = 1;
  // The same buffer carries the proposed name in and the chosen path out. The structure holds only
  // pointers, so nom, filtre, courant and titre must live until the dialogue returns.
  dialogue.lpstrFile = nom.data();
  dialogue.nMaxFile = kTailleChemin;
  dialogue.lpstrInitialDir = courant.c_str();
  dialogue.lpstrTitle = titre.c_str();
  // Le dossier courant ne change pas : le prochain dialogue repart du même.
  dialogue.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
  // Zero covers both a cancelled dialogue and one that failed to open; the caller gets no value in
  // either case.
  if (!GetOpenFileNameW(&dialogue)) return std::nullopt;
  return EnUtf8(nom.data());
}

void TForm1::Confirme(const std::string& texte) {
  BoiteOui(hwnd_, MB_ICONQUESTION, fenetre::kTitreConfirmation, texte);
}

std::string TForm1::DemandeTexte(const std::string& titre, const std::string& invite,
                                 const std::string& propose) {
  // When the box returns no value, the proposed text is the answer, so the caller can't tell this
  // from the proposal being accepted unchanged.
  return BoiteSaisie(hwnd_, titre, invite, propose).value_or(propose);
}

void TForm1::MontreErreur(const std::string& texte) {
  // The box runs its own message loop, so the window still receives messages while it is open.
  // OnPanne may then be entered again, but it has already taken the message being shown off its
  // queue.
  MessageBoxW(hwnd_, EnLarge(texte).c_str(), EnLarge(fenetre::kTitreApplication).c_str(),
              MB_OK | MB_ICONERROR);
}

void TForm1::PresenteFatal(const std::string& message) {
  // Static, so it can be called while Form1 is still null: the box then has no owner window.
  BoiteOui(Form1 != nullptr ? Form1->Handle() : nullptr, MB_ICONINFORMATION, fenetre::kTitreFatal,
           message);
}
