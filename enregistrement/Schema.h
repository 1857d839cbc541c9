// Schéma de la base des enregistrements. Instants en microsecondes depuis le 1er janvier 1970
// (UTC). Une ligne de `tics` par tic, ses valeurs serrées (enregistrement/Paquet.h).
//
//   marches   id, debut, fin (NULL : en cours, ou interrompue), vu (dernier commit), pilote,
//             detail, tics (nombre), resumee (1 : ses résumés sont tous écrits, 0 : à
//             construire), poste et marche_poste (version 4 : la marche d'un poste enregistrée
//             par la salle, NULL pour celles du programme) ; index sur debut (la liste, la
//             rétention), index unique sur (poste, marche_poste)
//   voies     (marche, genre, indice) → nom ; genre 0 à 3 : EA, SA, EB, SB
//   formules  marche, instant, indice (EA), texte : la formule de départ puis chaque changement
//   tics      (marche, n) → instant, valeurs ; n : numéro du tic depuis le chargement, de 1 au
//             nombre de tics pour une marche du programme, avec des trous possibles pour une
//             marche de la salle (relevés perdus en route)
//   resumes   (marche, niveau, bloc) → tics (lisibles), premier, dernier (instants), valeurs :
//             le plus petit et le plus grand de chaque voie par bloc de 8^niveau tics
//             (enregistrement/Resume.h) ; un bloc absent se relit tic par tic
//
// La version du fichier est son user_version ; son application_id le dit de Lumo. Chaque
// version a son étape (Schema.cpp) : l'étape k mène un fichier de la version k à k + 1 ; un
// fichier plus ancien monte de toutes les siennes en une transaction. Un fichier plus récent
// n'est ni écrit ni lu.
#pragma once

#include <chrono>
#include <cstdint>

#include "enregistrement/Sqlite.h"

namespace enregistrement {

inline constexpr int kVersionSchema = 4;
inline constexpr int32_t kApplicationLumo = 0x4c756d6f;  // « Lumo »
// Une marche dont la fin n'est pas écrite est en cours tant que son programme la revoit
// (un commit par seconde) ; au-delà, elle a été interrompue (programme tué, machine arrêtée).
inline constexpr int64_t kEnCoursUs = 5'000'000;
inline constexpr const char* kRaisonPlusRecente = "fichier écrit par une version plus récente de Lumo";

// Un fichier d'un Lumo plus récent, que les lecteurs refusent plutôt que de le lire de travers.
class TSchemaPlusRecent : public TErreurSqlite {
 public:
  explicit TSchemaPlusRecent(int64_t version);
  int64_t version;
};

// Version du fichier : 0 pour un fichier vide.
int64_t VersionFichier(TBase& base);
// Crée les tables d'une base neuve (journal WAL, nettoyage incrémental) ou monte une base
// existante à kVersionSchema ; faux, sans rien y écrire, si elle vient d'un Lumo plus récent.
bool PrepareSchema(TBase& base);
// Pour les lecteurs : lève TSchemaPlusRecent si le fichier vient d'un Lumo plus récent.
void VerifieVersion(TBase& base);

int64_t Microsecondes(std::chrono::system_clock::time_point instant);
std::chrono::system_clock::time_point Instant(int64_t microsecondes);

}  // namespace enregistrement
