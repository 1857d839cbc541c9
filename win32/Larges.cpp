/*
 * Converts text at the Windows boundary by measuring first and filling second, and reads the
 * command line through the same helpers.
 */
#include "win32/Larges.h"

#include <windows.h>

#include <shellapi.h>

std::wstring EnLarge(std::string_view texte) {
  if (texte.empty()) return {};
  const int octets = static_cast<int>(texte.size());
  UINT page = CP_UTF8;
  // Strict decoding: malformed UTF-8 makes this return 0, which is what sends the text to the ANSI
  // code page below.
  int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, texte.data(), octets, nullptr, 0);
  if (n == 0) {
    page = CP_ACP;
    n = MultiByteToWideChar(page, 0, texte.data(), octets, nullptr, 0);
  }
  std::wstring large(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(page, 0, texte.data(), octets, large.data(), n);
  return large;
}

std::vector<std::string> ArgumentsUtf8() {
  std::vector<std::string> arguments;
  int n = 0;
  LPWSTR* liste = CommandLineToArgvW(GetCommandLineW(), &n);
  if (liste == nullptr) return arguments;
  for (int i = 1; i < n; ++i) arguments.push_back(EnUtf8(liste[i]));
  LocalFree(liste);
  return arguments;
}
