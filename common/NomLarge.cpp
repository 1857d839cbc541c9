// Conversions UTF-8 ↔ UTF-16 à la frontière de Windows.
#ifdef _WIN32

#include "common/NomLarge.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace common {

std::optional<std::wstring> NomLarge(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  if (utf8.find('\0') != std::string_view::npos || utf8.size() > 4 * kNomLargeMax)
    return std::nullopt;
  const int octets = static_cast<int>(utf8.size());
  // MB_ERR_INVALID_CHARS : un octet hors UTF-8 refuse le nom plutôt que de devenir U+FFFD.
  const int unites = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), octets,
                                           nullptr, 0);
  if (unites <= 0 || static_cast<std::size_t>(unites) > kNomLargeMax) return std::nullopt;
  std::wstring large(static_cast<std::size_t>(unites), L'\0');
  if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), octets, large.data(),
                            unites) != unites)
    return std::nullopt;
  return large;
}

std::string EnUtf8(std::wstring_view large) {
  if (large.empty()) return std::string();
  const int unites = static_cast<int>(large.size());
  const int octets = ::WideCharToMultiByte(CP_UTF8, 0, large.data(), unites, nullptr, 0, nullptr, nullptr);
  if (octets <= 0) return std::string();
  std::string utf8(static_cast<std::size_t>(octets), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, large.data(), unites, utf8.data(), octets, nullptr, nullptr);
  return utf8;
}

}  // namespace common

#endif
