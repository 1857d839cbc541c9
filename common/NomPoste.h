// Noms de poste et préfixes des sujets MQTT de Lumo. Un nom de poste ou un préfixe ne peut
// rien changer d'autre que sa place dans le sujet : ni niveau de plus (« / » dans un nom de
// poste), ni joker (« + », « # »), ni caractère de commande, ni texte qui ne soit pas de
// l'UTF-8. Le poste (mqtt) les écrit, la salle les lit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace common {

inline constexpr std::size_t kPosteMax = 64;     // octets
inline constexpr std::size_t kPrefixeMax = 128;  // octets

// La raison du refus d'un nom de poste (« / », « + », « # », caractère de commande, UTF-8
// invalide, vide ou plus de kPosteMax octets) ; rien s'il convient.
std::optional<std::string> RefusPoste(std::string_view nom);
// De même pour un préfixe, qui peut avoir plusieurs niveaux (« lycee/salle-12 ») mais aucun
// vide, ni commencer par « $ » (sujets du courtier).
std::optional<std::string> RefusPrefixe(std::string_view prefixe);

}  // namespace common
