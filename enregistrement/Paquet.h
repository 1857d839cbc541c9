// Valeurs d'un tic serrées en un blob, une ligne de la base par tic. Petit-boutiste :
//   octet 0      format (1) ; bit 7 : états binaires en entiers (un état autre que 0 ou 1)
//   octets 1–4   voies scrutées EA, SA, EB, SB, un bit par indice
//   8 octets     secondes depuis le début de la marche (réel)
//   par EA scrutée, dans l'ordre des indices : lecture brute du pilote, valeur affichée (réels)
//   par SA scrutée : valeur envoyée (réel)
//   EB puis SB : un octet par genre, un bit d'état par indice ; avec le bit 7 de l'octet 0,
//                un entier de 4 octets par voie scrutée à la place.
// Les 28 voies du simulateur : 5 + 8 + 8 × 16 + 4 × 8 + 2 = 175 octets.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "releve/Releve.h"

namespace enregistrement {

inline constexpr uint8_t kFormatPaquet = 1;

std::vector<uint8_t> Serre(const releve::TReleve& releve);
// Le relevé serré (l'instant n'y est pas : la ligne le porte) ; rien s'il est abîmé ou d'un
// autre format.
std::optional<releve::TReleve> Desserre(std::span<const uint8_t> octets);

}  // namespace enregistrement
