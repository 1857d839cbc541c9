// Fichiers texte d'une ligne sous Windows : CreateFileA, WriteFile, MoveFileExA ; erreurs de
// GetLastError, dont les numéros sont ceux du tableau d'origine (2, 3, 4, 5).
#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <string>

#include "exchange/FichierTexte.h"

namespace exchange {

namespace {

HANDLE Poignee(TDescripteur fd) { return reinterpret_cast<HANDLE>(fd); }
TDescripteur Descripteur(HANDLE h) { return reinterpret_cast<TDescripteur>(h); }

static_assert(kAucun == -1, "INVALID_HANDLE_VALUE vaut -1");

// Met le temporaire à la place de la cible. Un autre programme qui lit la cible à cet instant
// empêche de la remplacer : on réessaie pendant 50 ms au plus (une lecture dure bien moins),
// puis l'erreur est rapportée.
bool Remplace(const std::string& temporaire, const std::string& cible) {
  const ULONGLONG limite = ::GetTickCount64() + 50;
  for (int essai = 0;; ++essai) {
    if (::MoveFileExA(temporaire.c_str(), cible.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    const DWORD erreur = ::GetLastError();
    if ((erreur != ERROR_ACCESS_DENIED && erreur != ERROR_SHARING_VIOLATION) ||
        ::GetTickCount64() >= limite) {
      ::SetLastError(erreur);
      return false;
    }
    // D'abord sans attendre (la lecture finit d'ordinaire aussitôt), puis par pas d'une
    // milliseconde, décalés des réveils d'un lecteur qui attendrait lui aussi.
    if (essai < 100) ::SwitchToThread();
    else ::Sleep(1);
  }
}

}  // namespace

TErreurES ErreurSysteme(int erreur) {
  switch (erreur) {
    case ERROR_FILE_NOT_FOUND: return ErreurCode(kFichierIntrouvable);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE: return ErreurCode(kNomIncorrect);
    case ERROR_TOO_MANY_OPEN_FILES: return ErreurCode(kTropDeFichiers);
    case ERROR_ACCESS_DENIED: return ErreurCode(kAccesRefuse);
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return ErreurCode(kDisquePlein);
    // Hors tableau : le numéro de Windows (32 pour un partage refusé, par exemple).
    default: return {erreur, "Erreur E/S " + std::to_string(erreur)};
  }
}

// ---- Écriture ----

TEcriture::~TEcriture() { Abandonne(); }

void TEcriture::Abandonne() {
  if (fd_ != kAucun) ::CloseHandle(Poignee(fd_));
  fd_ = kAucun;
  if (!temporaire_.empty()) ::DeleteFileA(temporaire_.c_str());
  temporaire_.clear();
}

bool TEcriture::Ouvre(const common::TLiaison& liaison) {
  if (!liaison || liaison->empty()) return false;
  cible_ = *liaison;

  // Ce qu'une ouverture en écriture de la cible refuserait reste refusé : un dossier, un
  // fichier en lecture seule, un dossier absent.
  const DWORD attributs = ::GetFileAttributesA(cible_.c_str());
  if (attributs != INVALID_FILE_ATTRIBUTES) {
    if (attributs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
  } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
    return false;
  }

  const std::size_t barre = cible_.find_last_of("\\/:");
  const std::string dossier = barre == std::string::npos ? "" : cible_.substr(0, barre + 1);
  const std::string nom = barre == std::string::npos ? cible_ : cible_.substr(barre + 1);
  if (nom.empty()) return false;

  // Nom propre au processus ; un reste d'une exécution précédente fait passer au suivant.
  static unsigned compteur = 0;
  for (int essai = 0; essai < 100; ++essai) {
    temporaire_ = dossier + "." + nom + ".~" + std::to_string(::GetCurrentProcessId()) + "-" +
                  std::to_string(compteur++);
    const HANDLE h = ::CreateFileA(temporaire_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    fd_ = Descripteur(h);
    if (h != INVALID_HANDLE_VALUE) break;
    if (::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (fd_ == kAucun) {
    temporaire_.clear();
    return false;
  }
  return true;
}

std::optional<TErreurES> TEcriture::EcritLigne(std::string_view ligne) {
  std::string contenu;
  contenu.reserve(ligne.size() + 2);
  contenu.append(ligne).append("\r\n");

  std::size_t fait = 0;
  while (fait < contenu.size()) {
    const DWORD demande = static_cast<DWORD>(std::min<std::size_t>(contenu.size() - fait, 1u << 30));
    DWORD n = 0;
    const bool ecrit = ::WriteFile(Poignee(fd_), contenu.data() + fait, demande, &n, nullptr);
    if (!ecrit || n == 0) {
      // Rien d'écrit sans erreur : plus de place.
      const DWORD erreur = ecrit ? ERROR_HANDLE_DISK_FULL : ::GetLastError();
      Abandonne();
      return ErreurSysteme(static_cast<int>(erreur));
    }
    fait += n;
  }
  const HANDLE h = Poignee(fd_);
  fd_ = kAucun;
  if (!::CloseHandle(h) || !Remplace(temporaire_, cible_)) {
    const DWORD erreur = ::GetLastError();
    Abandonne();
    return ErreurSysteme(static_cast<int>(erreur));
  }
  temporaire_.clear();
  return std::nullopt;
}

// ---- Lecture ----

TLecture::~TLecture() {
  if (fd_ != kAucun) ::CloseHandle(Poignee(fd_));
}

bool TLecture::Ouvre(const common::TLiaison& liaison) {
  if (!liaison || liaison->empty()) return false;
  // Partagé : l'autre programme peut écrire, remplacer ou effacer le fichier pendant la lecture.
  const HANDLE h = ::CreateFileA(liaison->c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // Un fichier sur disque seulement : un nom de périphérique (COM1.EA0) ou un tube ne doit pas
  // geler la fenêtre.
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    ::CloseHandle(h);
    return false;
  }
  fd_ = Descripteur(h);
  return true;
}

int TLecture::Octet() {
  if (position_ < lus_) return static_cast<unsigned char>(tampon_[position_++]);
  if (erreur_ != 0) return -1;
  DWORD n = 0;
  if (!::ReadFile(Poignee(fd_), tampon_, sizeof tampon_, &n, nullptr)) {
    erreur_ = static_cast<int>(::GetLastError());
    return -1;
  }
  if (n == 0) return -1;
  lus_ = static_cast<long>(n);
  position_ = 1;
  return static_cast<unsigned char>(tampon_[0]);
}

}  // namespace exchange

#endif
