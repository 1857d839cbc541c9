// Documents que publie un poste MQTT : du texte UTF-8 qu'un mosquitto_sub montre tel quel.
//
// Description (P/<poste>/description, gardée par le courtier, republiée à chaque chargement et
// à chaque formule changée) :
//   {"detail":"Simulateur Lumo","pilote":"/opt/lumo/pilotes/simulateur.so","marche":12,
//    "voies":[{"genre":"EA","indice":0,"nom":"Sinus (V)","formule":"x"},
//             {"genre":"SA","indice":0,"nom":"Consigne 0"}, …]}
// Relevé (P/<poste>/releve, un par tic) : les noms de /api/voies, tableaux par indice, null
// pour une voie non scrutée ou une valeur non finie ; EA : la valeur affichée (après sa
// formule), en nombre ; SA : la valeur envoyée ; EB, SB : l'état.
//   {"marche":12,"n":1234,"heure":"2025-05-20T14:03:01.200+02:00","instant":1747742581200000,
//    "secondes":12.4,"ea":[1.25,…8],"sa":[0,…4],"eb":[1,…8],"sb":[0,…8]}
// La marche et le numéro du tic font la clé d'un relevé : un récepteur jette ce qu'il a déjà
// (un relevé peut arriver deux fois après une reconnexion).
#pragma once

#include <cstdint>
#include <string>

#include "monitor/DescriptionVoies.h"
#include "monitor/Releve.h"

namespace mqtt {

inline constexpr const char* kEnLigne = "en ligne";
inline constexpr const char* kHorsLigne = "hors ligne";

std::string JsonDescription(const monitor::TDescriptionVoies& description, int64_t marche, int64_t debut = 0);
std::string JsonReleve(const monitor::TReleve& releve, int64_t marche, uint64_t numero);

}  // namespace mqtt
