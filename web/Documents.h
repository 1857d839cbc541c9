// Documents JSON de l'interface : les voies de la marche en cours, et le relevé d'un tic.
//
// Voies (GET /api/voies, et l'événement « voies » du flux) :
//   {"detail":"Simulateur…","marche":2,"capacite":18000,"dernier":1234,
//    "voies":[{"genre":"EA","indice":0,"nom":"Sinus (V)","transformation":"x",
//              "valeur":1.25,"texte":"1.250"},
//             {"genre":"SA","indice":0,"nom":"Consigne 0","valeur":0},
//             {"genre":"EB","indice":2,"nom":"Horloge","etat":1}, …]}
//   « dernier » est le numéro du dernier relevé (null sans relevé) ; valeur, texte et état sont
//   ceux de ce relevé, null pour une voie qu'il n'a pas scrutée. Dans l'événement « voies » du
//   flux, ils sont tous null : les relevés suivent.
// Relevé (un événement du flux par tic) : tableaux par indice, null pour une voie non scrutée :
//   {"n":1234,"heure":"2025-05-20T14:03:01.200+02:00","secondes":12.4,
//    "ea":[1.25,…8],"texteEA":["1.250",…8],"sa":[0,…4],"eb":[1,…8],"sb":[0,…8]}
#pragma once

#include <cstdint>
#include <string>

#include "historique/Historique.h"
#include "releve/DescriptionVoies.h"

namespace web {

// « {"genre":"EA","indice":0,"nom":"…" » : le début du document d'une voie, objet ouvert.
void AjouteVoieJson(std::string& s, const releve::TVoieDecrite& voie);
std::string JsonVoies(const releve::TDescriptionVoies& description, uint64_t marche,
                      std::size_t capacite, const historique::TLot& dernier);
std::string JsonReleve(const historique::TEntree& entree);

}  // namespace web
