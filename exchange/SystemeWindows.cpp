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

namespace {

// Un fichier sur disque, ni point d'analyse (lien, jonction), ni nommé ailleurs (lien dur).
bool FichierSimple(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION infos;
  return ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &infos) &&
         (infos.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
         infos.nNumberOfLinks == 1;
}

// Vide un fichier ouvert en écriture ; faux en cas d'échec.
bool Vide(HANDLE h) {
  LARGE_INTEGER zero{};
  return ::SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
}

}  // namespace

TCible ExamineCible(const std::string& cible) {
  // Refusés comme le refuserait une ouverture en écriture : un dossier, un fichier en lecture
  // seule, un dossier absent. Les droits suivent ceux du dossier.
  const TCible sautee{TManiere::Sautee, false, 0, -1};
  const std::optional<std::wstring> nom = common::NomLarge(cible);
  if (!nom) return sautee;
  const DWORD attributs = ::GetFileAttributesW(nom->c_str());
  if (attributs == INVALID_FILE_ATTRIBUTES)
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ? TCible{TManiere::Remplacee, false, 0, -1} : sautee;
  if (attributs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return sautee;
  return TCible{TManiere::Remplacee, true, 0, -1};
}

TDescripteur OuvreTemporaire(const std::string& chemin, const TCible&, bool& occupe) {
  occupe = false;
  const std::optional<std::wstring> nom = common::NomLarge(chemin);
  if (!nom) return kAucun;
  // Sans partage : la poignée réserve le temporaire à cette écriture.
  const HANDLE h = ::CreateFileW(nom->c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    occupe = ::GetLastError() == ERROR_SHARING_VIOLATION;
    return kAucun;
  }
  if (!FichierSimple(h) || !Vide(h)) {
    ::CloseHandle(h);
    return kAucun;
  }
  return Descripteur(h);
}

TDescripteur OuvreSurPlace(const std::string& chemin, bool existe) {
  const std::optional<std::wstring> nom = common::NomLarge(chemin);
  if (!nom) return kAucun;
  const HANDLE h = ::CreateFileW(nom->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, existe ? OPEN_EXISTING : CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return kAucun;
  BY_HANDLE_FILE_INFORMATION infos;
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &infos) ||
      (infos.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || !Vide(h)) {
    ::CloseHandle(h);
    return kAucun;
  }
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

int FermeEcrit(TDescripteur fd) { return ::CloseHandle(Poignee(fd)) ? 0 : Derniere(); }

int FermeEtRemplace(TDescripteur fd, const std::string& temporaire, const std::string& cible) {
  // Fermé d'abord : Windows ne renomme pas un fichier ouvert sans partage.
  const std::optional<std::wstring> depart = common::NomLarge(temporaire);
  const std::optional<std::wstring> arrivee = common::NomLarge(cible);
  int erreur = FermeEcrit(fd);
  if (erreur == 0 && (!depart || !arrivee)) erreur = ERROR_INVALID_NAME;
  // Un autre programme qui lit la cible à cet instant empêche de la remplacer : on réessaie
  // pendant 150 ms au plus, moins qu'un tic (une lecture dure bien moins, mais un lecteur
  // suspendu par une machine chargée peut tenir le fichier des dizaines de ms), puis l'erreur
  // est rapportée.
  const ULONGLONG limite = ::GetTickCount64() + 150;
  for (int essai = 0; erreur == 0; ++essai) {
    if (::MoveFileExW(depart->c_str(), arrivee->c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
    const int echec = Derniere();
    if ((echec != ERROR_ACCESS_DENIED && echec != ERROR_SHARING_VIOLATION) || ::GetTickCount64() >= limite) {
      erreur = echec;
      break;
    }
    // D'abord sans attendre (la lecture finit d'ordinaire aussitôt), puis par pas d'une
    // milliseconde, décalés des réveils d'un lecteur qui attendrait lui aussi.
    if (essai < 100) ::SwitchToThread();
    else ::Sleep(1);
  }
  if (depart) ::DeleteFileW(depart->c_str());
  return erreur;
}

void Abandonne(TDescripteur fd, const std::string& temporaire) {
  ::CloseHandle(Poignee(fd));
  if (const std::optional<std::wstring> nom = common::NomLarge(temporaire)) ::DeleteFileW(nom->c_str());
}

TDescripteur OuvreLecture(const std::string& chemin) {
  // Partagé : l'autre programme peut écrire, remplacer ou effacer le fichier pendant la lecture.
  // Le point d'analyse lui-même est ouvert, jamais ce qu'il désigne.
  const std::optional<std::wstring> nom = common::NomLarge(chemin);
  if (!nom) return kAucun;
  const HANDLE h = ::CreateFileW(nom->c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr);
  if (h == INVALID_HANDLE_VALUE) return kAucun;
  // Un fichier sur disque seulement : un lien n'est pas lu, et un nom de périphérique
  // (COM1.EA0) ou un tube ne doit pas geler la fenêtre.
  BY_HANDLE_FILE_INFORMATION infos;
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &infos) ||
      (infos.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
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

}  // namespace systeme
}  // namespace exchange

#endif
