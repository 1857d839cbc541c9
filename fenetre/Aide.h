// Texte de la page d'aide.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace fenetre {

// Les 19 lignes de l'aide.
std::span<const std::string_view> LignesAide();
// Le texte entier : lignes séparées par un seul retour chariot, sans séparateur final.
std::string TexteAide();

}  // namespace fenetre
