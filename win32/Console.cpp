/*
 * Connects stdout and stderr to the parent process's console, leaving alone a stream that already
 * has a usable handle.
 */
#include "win32/Console.h"

#include <windows.h>

#include <cstdio>

namespace {

bool Dirigee(DWORD quelle) {
  const HANDLE h = GetStdHandle(quelle);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void RattacheConsole() {
  const bool sortie = Dirigee(STD_OUTPUT_HANDLE), erreur = Dirigee(STD_ERROR_HANDLE);
  if ((sortie && erreur) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  // Unbuffered, so text reaches the console at once instead of waiting for a flush.
  if (!sortie && std::freopen("CONOUT$", "w", stdout) != nullptr) std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!erreur && std::freopen("CONOUT$", "w", stderr) != nullptr) std::setvbuf(stderr, nullptr, _IONBF, 0);
}
