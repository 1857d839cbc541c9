/*
 * Appends numbers to a JSON string being built, using std::to_chars for reals so that the decimal
 * separator does not depend on the locale.
 */
#include "web/Json.h"

#include <charconv>
#include <cmath>

namespace web {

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

}  // namespace web
