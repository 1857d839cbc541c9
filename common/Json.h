// JSON écrit à la main, pour la vue web, le poste MQTT et le rapport de lumo-pilote.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// Le texte entre guillemets : « " », « \ » et les caractères de commande (DEL compris) échappés,
// UTF-8 invalide remplacé (Utf8Valide). Sûr dans une ligne « data: » d'un flux : jamais de fin
// de ligne.
void AjouteTexteJson(std::string& sortie, std::string_view texte);
// Le réel le plus court qui se relit à l'identique ; null s'il n'est pas fini (JSON n'a ni
// infini ni NaN).
void AjouteNombreJson(std::string& sortie, double x);
void AjouteEntierJson(std::string& sortie, int64_t n);

}  // namespace common
