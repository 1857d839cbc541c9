// Schéma de la base des enregistrements. Instants en microsecondes depuis le 1er janvier 1970
// (UTC). Une ligne de `tics` par tic, ses valeurs serrées (enregistrement/Paquet.h).
//
//   marches   id, debut, fin (NULL : en cours, ou interrompue), vu (dernier commit), pilote,
//             detail, tics (nombre)
//   voies     (marche, genre, indice) → nom ; genre 0 à 3 : EA, SA, EB, SB
//   formules  marche, instant, indice (EA), texte : la formule de départ puis chaque changement
//   tics      (marche, n) → instant, valeurs
#pragma once

#include <chrono>
#include <cstdint>

namespace enregistrement {

class TBase;

inline constexpr int kVersionSchema = 1;
// Une marche dont la fin n'est pas écrite est en cours tant que son programme la revoit
// (un commit par seconde) ; au-delà, elle a été interrompue (programme tué, machine arrêtée).
inline constexpr int64_t kEnCoursUs = 5'000'000;

// Crée les tables d'une base neuve (journal WAL, nettoyage incrémental) ; vérifie la version
// d'une base existante : faux si elle vient d'un Lumo plus récent.
bool PrepareSchema(TBase& base);

int64_t Microsecondes(std::chrono::system_clock::time_point instant);
std::chrono::system_clock::time_point Instant(int64_t microsecondes);

}  // namespace enregistrement
