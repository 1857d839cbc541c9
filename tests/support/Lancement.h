// Un programme construit, lancé comme depuis un terminal : ses deux sorties recueillies en
// entier, son statut attendu (sa fin est l'événement, jamais une durée).
#pragma once

#include <string>
#include <vector>

namespace support {

struct TLancement {
  int statut = -1;  // code de sortie ; -1 s'il n'a pu être lancé ou a été tué
  std::string sortie, erreurs;
};

TLancement Lance(const std::string& programme, const std::vector<std::string>& arguments);

}  // namespace support
