// Bornes d'un tableau de marche, écrites comme on les copie du tableau lui-même :
//   l'heure de la colonne « Heure » : 2025-05-20T14:03:01.200+02:00 ; décalage facultatif (sans
//     lui, l'heure locale de la machine ; « Z » : UTC), « T » ou une espace entre date et heure,
//     secondes et décimales facultatives (trois au plus) ;
//   les secondes de la colonne « Secondes » : 12,400 ou 12.4 (trois décimales au plus).
// Une borne couvre ce qu'elle écrit, à sa précision : « 14:03:01 » toute la seconde,
// « 14:03:01.200 » la milliseconde que la colonne montre. Un tic est dans [de, a] quand sa
// cellule, telle que le tableau l'écrit, est dans ce que couvrent les deux bornes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tableaux {

struct TBorne {
  enum class TSorte { Aucune, Heure, Secondes };
  TSorte sorte = TSorte::Aucune;
  // Ce que le texte couvre, bornes comprises : µs depuis 1970 (Heure), millièmes de seconde
  // depuis le début de la marche (Secondes).
  int64_t du = 0, au = 0;
};

// Rien si le texte n'est ni une heure ni des secondes écrites ainsi, ou une date impossible.
std::optional<TBorne> LitBorne(std::string_view texte);

// Le tic, tel que le tableau l'écrit, est-il après de et avant a ? instant : µs depuis 1970 ;
// milliemes : les secondes de sa cellule.
bool DansBornes(const TBorne& de, const TBorne& a, int64_t instant, int64_t milliemes);

}  // namespace tableaux
