// Marches enregistrées, servies au navigateur (lecture seule de la base des enregistrements).
//
// GET /api/marches : {"marches":[{"id":3,"debut":"2025-05-20T14:03:01.200+02:00","fin":…|null,
//   "pilote":"…","detail":"…","tics":1234,"etat":"en cours"|"finie"|"interrompue"[,"poste":"…"]},
//   …]}, la plus récente d'abord ; une marche interrompue (programme tué) finit à son dernier
//   commit ; "poste" : le poste dont la salle a enregistré la marche (absent pour les siennes).
// GET /api/marches/ID : la même, plus "voies":[{"genre":"EA","indice":0,"nom":"…"},…] et
//   "formules":[{"heure":"…","indice":0,"texte":"x"},…] (celles du départ, puis chaque changement).
// GET /api/marches/ID/historique.csv : toute la marche jusqu'au dernier tic présent à la demande,
//   au format du tableau en direct.
// GET /api/marches/ID/apercu?largeur=N[&de=T0&a=T1] : {"debut":"…","fin":"…","t0":µs,"t1":µs,
//   "duree":s,"tics":…,"largeur":N,"voies":[{"genre":"EA","indice":0,"nom":"…","min":[…N],
//   "max":[…N]}]}, null pour une colonne sans point ; N de 1 à 4000 (800 sans le paramètre) ;
//   de et a (µs depuis 1970) bornent la plage, pour un zoom.
// Un fichier d'un Lumo plus récent n'est pas lu : chaque route répond 409 en le disant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "enregistrement/Apercu.h"
#include "enregistrement/Lecture.h"
#include "tableaux/TableauMarche.h"

namespace web {

std::string JsonMarches(const std::vector<enregistrement::TMarche>& marches);
std::string JsonMarche(const enregistrement::TMarche& marche,
                       const std::vector<enregistrement::TVoieEnregistree>& voies,
                       const std::vector<enregistrement::TFormuleDatee>& formules);
std::string JsonApercu(const enregistrement::TApercu& apercu);

}  // namespace web
