// Morceaux de JSON écrits à la main : textes échappés (common/Json.h), nombres.
#pragma once

#include <cstdint>
#include <string>

#include "common/Json.h"

namespace web {

using common::AjouteTexteJson;
// Le réel le plus court qui se relit à l'identique ; null s'il n'est pas fini (JSON n'a ni
// infini ni NaN).
void AjouteNombreJson(std::string& sortie, double x);
void AjouteEntierJson(std::string& sortie, int64_t n);

}  // namespace web
