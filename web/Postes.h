// Documents JSON de la salle : ses postes, chacun tel que sa tuile le montre.
//
// Postes (GET /api/postes, et l'événement « postes » de /api/salle/flux) :
//   {"postes":[<poste>, …],"postesRefuses":0,"sujetsRefuses":0}   postes par nom
// Un poste (aussi l'événement « poste » du flux de la salle) :
//   {"nom":"banc-1","etat":"en ligne","depuis":"2025-05-20T14:03:01.200+02:00",
//    "detail":"Simulateur…","pilote":"/opt/…/simulateur.so","marche":7,
//    "n":1234,"heure":"2025-05-20T14:05:00.000+02:00","secondes":12.4,"age":180,
//    "voies":[{"genre":"EA","indice":0,"nom":"Sinus (V)","valeur":1.25,"texte":"1.250"},
//             {"genre":"SB","indice":0,"nom":"Relais 0","valeur":1}, …],
//    "refuses":0,"perdus":0,"dernierRefus":null}
//   etat et depuis : null tant que l'état n'est pas venu ; detail, pilote, marche : null sans
//   description ; n, heure, secondes, age (ms depuis l'arrivée du relevé) : null sans relevé.
//   La valeur d'une voie (un état 0 ou 1 pour EB et SB) est celle du dernier relevé, null s'il
//   ne l'a pas scrutée, si elle n'est pas un nombre fini, ou si le relevé est d'une autre marche.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "salle/Salle.h"

namespace web {

std::string JsonPoste(const salle::TVuePoste& poste, std::chrono::steady_clock::time_point maintenant);
std::string JsonPostes(const salle::TSalle& salle);
// « "postesRefuses":N,"sujetsRefuses":M » : les refus de la salle, sans accolades.
void AjouteTotauxJson(std::string& s, uint64_t postesRefuses, uint64_t sujetsRefuses);

}  // namespace web
