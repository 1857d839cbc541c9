// Le format des documents d'un poste MQTT, écrit et lu ici seulement : le poste les écrit, la
// salle les lit. Du texte UTF-8 qu'un mosquitto_sub montre tel quel.
//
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
//
// À la lecture, tout ce qui est permis de publier sous le préfixe peut arriver : taille, JSON
// strict (UTF-8, profondeur), types, bornes des voies et des noms sont vérifiés ; un message
// refusé l'est avec sa raison. Un membre inconnu est ignoré, pour un poste plus récent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "releve/DescriptionVoies.h"
#include "releve/Releve.h"

namespace releve {

inline constexpr std::size_t kChargeMax = 16 * 1024;  // octets d'un message lu ; au-delà, refusé
inline constexpr std::size_t kNomMax = 256;           // octets d'un nom de voie ou d'un détail
inline constexpr std::size_t kCheminMax = 4096;       // octets du chemin du pilote
inline constexpr std::size_t kFormuleMax = 1024;      // octets d'une formule

std::string JsonDescription(const TDescriptionVoies& description, int64_t marche, int64_t debut = 0);
std::string JsonReleve(const TReleve& releve, int64_t marche, uint64_t numero);

template <class T>
struct TLu {
  std::optional<T> valeur;
  std::string refus;  // sans valeur : pourquoi
};

struct TDescriptionRecue {
  int64_t marche = 0;
  int64_t debut = 0;  // µs, début de la marche chez le poste ; 0 s'il ne le dit pas
  TDescriptionVoies description;  // chargement : 0, le poste le connaît seul
};
TLu<TDescriptionRecue> LitDescription(std::string_view charge);

struct TReleveRecu {
  int64_t marche = 0;
  uint64_t numero = 0;
  TReleve releve;  // instant, secondes, voies scrutées (null : non scrutée)
};
TLu<TReleveRecu> LitReleve(std::string_view charge);

}  // namespace releve
