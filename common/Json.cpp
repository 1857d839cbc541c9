#include "common/Json.h"

#include <charconv>
#include <cmath>

#include "common/Utf8.h"

namespace common {

void AjouteTexteJson(std::string& sortie, std::string_view texte) {
  static constexpr char kHexa[] = "0123456789abcdef";
  sortie += '"';
  for (const char c : Utf8Valide(texte)) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': sortie += "\\\""; break;
      case '\\': sortie += "\\\\"; break;
      case '\n': sortie += "\\n"; break;
      case '\r': sortie += "\\r"; break;
      case '\t': sortie += "\\t"; break;
      default:
        if (EstCommande(c)) {
          sortie += "\\u00";
          sortie += kHexa[u >> 4];
          sortie += kHexa[u & 15];
        } else {
          sortie += c;
        }
    }
  }
  sortie += '"';
}

void AjouteNombreJson(std::string& sortie, double x) {
  if (!std::isfinite(x)) {
    sortie += "null";
    return;
  }
  char tampon[32];
  const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, x);
  sortie.append(tampon, erreur == std::errc() ? fin : tampon);
}

void AjouteEntierJson(std::string& sortie, int64_t n) { sortie += std::to_string(n); }

}  // namespace common
