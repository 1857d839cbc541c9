// Textes JSON écrits à la main, pour la vue web et le rapport de lumo-pilote.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Le texte entre guillemets : « " », « \ » et les caractères de commande (DEL compris) échappés,
// UTF-8 invalide remplacé (Utf8Valide). Sûr dans une ligne « data: » d'un flux : jamais de fin
// de ligne.
void AjouteTexteJson(std::string& sortie, std::string_view texte);

}  // namespace common
