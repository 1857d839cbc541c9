// Jeton d'accès du serveur : tiré à chaque démarrage, porté par l'adresse donnée à
// l'utilisateur, exigé de chaque requête.
#pragma once

#include <string>
#include <string_view>

namespace web {

// 128 bits tirés de std::random_device (le générateur du système : getrandom sous Linux,
// rand_s sous Windows), en 32 chiffres hexadécimaux minuscules.
std::string NouveauJeton();
// Vrai quand `donne` est `attendu`. Le temps ne dépend que de la longueur attendue : il ne dit
// pas combien de chiffres sont justes.
bool JetonEgal(std::string_view attendu, std::string_view donne);

}  // namespace web
