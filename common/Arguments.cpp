#include "common/Arguments.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// Après windows.h, qui le précède toujours.
#include <shellapi.h>

#include "common/NomLarge.h"
#endif

namespace common {

std::vector<std::string> ArgumentsUtf8(int argc, char** argv) {
#ifdef _WIN32
  (void)argc, (void)argv;
  std::vector<std::string> sortie;
  int n = 0;
  LPWSTR* larges = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  for (int i = 0; larges != nullptr && i < n; ++i) sortie.push_back(EnUtf8(larges[i]));
  ::LocalFree(larges);
  return sortie;
#else
  return std::vector<std::string>(argv, argv + argc);
#endif
}

}  // namespace common
