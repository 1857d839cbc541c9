// Chemins des essais en UTF-8.
#include "support/CheminsUtf8.h"

namespace support {

std::filesystem::path CheminFs(const std::string& utf8) {
  // Going through char8_t makes the path constructor read the bytes as UTF-8 on each platform,
  // accents included.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const std::filesystem::path& chemin) {
  const std::u8string texte = chemin.u8string();
  return std::string(texte.begin(), texte.end());
}

}  // namespace support
