// Valeurs d'essai des routines réelles : des bornes, leurs voisins immédiats et
// leurs opposés (les finis seulement), puis ±inf et NaN.
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace support {

inline std::vector<double>
BornesEtVoisins(std::initializer_list<double> bornes) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  std::vector<double> v;
  for (double b : bornes)
    for (double c : {b, std::nextafter(b, 0.0), std::nextafter(b, Inf)})
      if (std::isfinite(c)) {
        v.push_back(c);
        v.push_back(-c);
      }
  v.push_back(Inf);
  v.push_back(-Inf);
  v.push_back(std::numeric_limits<double>::quiet_NaN());
  return v;
}

} // namespace support
