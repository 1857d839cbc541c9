// Opérations de fichiers sous Windows : CreateFileW, WriteFile, MoveFileExW, les noms passés
// d'UTF-8 en UTF-16 (un nom que Windows ne peut pas recevoir n'atteint aucune fonction : échec
// comme pour un nom incorrect) ; erreurs de GetLastError, dont les numéros sont ceux du
// tableau d'origine (2, 3, 4, 5).
#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "common/NomLarge.h"
#include "exchange/Systeme.h"

namespace exchange {

namespace {

static_assert(kAucun == -1, "INVALID_HANDLE_VALUE vaut -1");

HANDLE Poignee(TDescripteur fd) { return reinterpret_cast<HANDLE>(fd); }
TDescripteur Descripteur(HANDLE h) { return reinterpret_cast<TDescripteur>(h); }
int Derniere() { return static_cast<int>(::GetLastError()); }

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

namespace systeme {

const char* const kSeparateurs = "\\/:";

unsigned long Processus() { return ::GetCurrentProcessId(); }

TCible ExamineCible(const std::string& cible) {
  // Refusés comme le refuserait une ouverture en écriture : un dossier, un fichier en lecture
  // seule, un dossier absent. Les droits suivent ceux du dossier.
  const std::optional<std::wstring> nom = common::NomLarge(cible);
  if (!nom) return {false, 0};
  const DWORD attributs = ::GetFileAttributesW(nom->c_str());
  if (attributs == INVALID_FILE_ATTRIBUTES) return {::GetLastError() == ERROR_FILE_NOT_FOUND, 0};
  return {(attributs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0, 0};
}

TDescripteur CreeExclusif(const std::string& chemin, unsigned, bool& existe) {
  existe = false;
  const std::optional<std::wstring> nom = common::NomLarge(chemin);
  if (!nom) return kAucun;
  const HANDLE h = ::CreateFileW(nom->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  existe = h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS;
  return Descripteur(h);
}

int EcritTout(TDescripteur fd, const char* donnees, std::size_t taille) {
  while (taille > 0) {
    const DWORD demande = static_cast<DWORD>(std::min<std::size_t>(taille, 1u << 30));
    DWORD n = 0;
    if (!::WriteFile(Poignee(fd), donnees, demande, &n, nullptr)) return Derniere();
    if (n == 0) return ERROR_HANDLE_DISK_FULL;  // rien d'écrit sans erreur : plus de place
    donnees += n;
    taille -= n;
  }
  return 0;
}

int FermeEtRemplace(TDescripteur fd, const std::string& temporaire, const std::string& cible) {
  if (!::CloseHandle(Poignee(fd))) return Derniere();
  // Un autre programme qui lit la cible à cet instant empêche de la remplacer : on réessaie
  // pendant 50 ms au plus (une lecture dure bien moins), puis l'erreur est rapportée.
  const std::optional<std::wstring> depart = common::NomLarge(temporaire);
  const std::optional<std::wstring> arrivee = common::NomLarge(cible);
  if (!depart || !arrivee) return ERROR_INVALID_NAME;
  const ULONGLONG limite = ::GetTickCount64() + 50;
  for (int essai = 0;; ++essai) {
    if (::MoveFileExW(depart->c_str(), arrivee->c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
    const int erreur = Derniere();
    if ((erreur != ERROR_ACCESS_DENIED && erreur != ERROR_SHARING_VIOLATION) ||
        ::GetTickCount64() >= limite)
      return erreur;
    // D'abord sans attendre (la lecture finit d'ordinaire aussitôt), puis par pas d'une
    // milliseconde, décalés des réveils d'un lecteur qui attendrait lui aussi.
    if (essai < 100) ::SwitchToThread();
    else ::Sleep(1);
  }
}

TDescripteur OuvreLecture(const std::string& chemin) {
  // Partagé : l'autre programme peut écrire, remplacer ou effacer le fichier pendant la lecture.
  const std::optional<std::wstring> nom = common::NomLarge(chemin);
  if (!nom) return kAucun;
  const HANDLE h = ::CreateFileW(nom->c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return kAucun;
  // Un fichier sur disque seulement : un nom de périphérique (COM1.EA0) ou un tube ne doit pas
  // geler la fenêtre.
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    ::CloseHandle(h);
    return kAucun;
  }
  return Descripteur(h);
}

long Lit(TDescripteur fd, char* tampon, std::size_t taille, int& erreur) {
  DWORD n = 0;
  if (!::ReadFile(Poignee(fd), tampon, static_cast<DWORD>(taille), &n, nullptr)) {
    erreur = Derniere();
    return -1;
  }
  return static_cast<long>(n);
}

void Ferme(TDescripteur fd) { ::CloseHandle(Poignee(fd)); }

void Efface(const std::string& chemin) {
  if (const std::optional<std::wstring> nom = common::NomLarge(chemin)) ::DeleteFileW(nom->c_str());
}

}  // namespace systeme
}  // namespace exchange

#endif
