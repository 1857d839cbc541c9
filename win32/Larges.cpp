#include "win32/Larges.h"

#include <windows.h>

std::wstring EnLarge(std::string_view texte) {
  if (texte.empty()) return {};
  const int octets = static_cast<int>(texte.size());
  UINT page = CP_UTF8;
  int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, texte.data(), octets, nullptr, 0);
  if (n == 0) {
    page = CP_ACP;
    n = MultiByteToWideChar(page, 0, texte.data(), octets, nullptr, 0);
  }
  std::wstring large(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(page, 0, texte.data(), octets, large.data(), n);
  return large;
}
