// Morceaux de JSON écrits à la main : textes échappés, nombres, tableaux de voies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace web {

// Le texte entre guillemets : « " », « \ » et les caractères de commande échappés, UTF-8
// invalide remplacé (Utf8Valide). Sûr dans une ligne « data: » d'un flux : jamais de fin de ligne.
void AjouteTexteJson(std::string& sortie, std::string_view texte);
// Le réel le plus court qui se relit à l'identique ; null s'il n'est pas fini (JSON n'a ni
// infini ni NaN).
void AjouteNombreJson(std::string& sortie, double x);
void AjouteEntierJson(std::string& sortie, int64_t n);

}  // namespace web
