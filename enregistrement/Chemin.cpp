/*
 * Derives the default path from environment variables alone, with one variant per platform; no
 * folder is created or checked on disk.
 */
#include "enregistrement/Chemin.h"

#include <cstdlib>

#ifdef _WIN32
#include "common/NomLarge.h"
#endif

namespace enregistrement {

#ifdef _WIN32
std::string CheminParDefaut() {
  const wchar_t* dossier = _wgetenv(L"LOCALAPPDATA");
  if (dossier == nullptr || *dossier == L'\0') return {};
  return common::EnUtf8(std::wstring(dossier) + L"\\Lumo\\enregistrements.sqlite");
}
#else
std::string CheminParDefaut() {
  // Un XDG_DATA_HOME relatif ne compte pas, comme le veut la convention XDG.
  const char* donnees = std::getenv("XDG_DATA_HOME");
  if (donnees != nullptr && donnees[0] == '/') return std::string(donnees) + "/lumo/enregistrements.sqlite";
  const char* maison = std::getenv("HOME");
  // HOME passes the same absolute-path test, so the file never lands in a place that depends on
  // the current directory.
  if (maison == nullptr || maison[0] != '/') return {};
  return std::string(maison) + "/.local/share/lumo/enregistrements.sqlite";
}
#endif

}  // namespace enregistrement
