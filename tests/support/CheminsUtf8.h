// Chemins des essais en UTF-8, comme Lumo les tient. Sous Windows, std::filesystem lirait un
// std::string dans la page de code du programme : le passage se fait ici, par char8_t.
#pragma once

#include <filesystem>
#include <string>

namespace support {

// Le chemin de std::filesystem d'un chemin UTF-8.
std::filesystem::path CheminFs(const std::string& utf8);
// Le chemin UTF-8 d'un chemin de std::filesystem.
std::string Utf8(const std::filesystem::path& chemin);

}  // namespace support
