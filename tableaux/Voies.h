// Textes communs aux vues web d'une voie : genre, titre de colonne, valeurs mises en texte comme
// la fenêtre les montre.
#pragma once

#include <string>

#include "common/Voies.h"
#include "releve/DescriptionVoies.h"

namespace tableaux {

// « EA », « SA », « EB », « SB ».
using common::NomGenre;
// « EA0 Température » : genre, indice, nom donné par le pilote.
std::string NomColonne(const releve::TVoieDecrite& voie);
// Entrée analogique telle que la fenêtre l'affiche (3 décimales), sans les espaces de cadrage.
std::string TexteAffiche(double y);
// Réel le plus court qui se relit à l'identique : « 2.5 », « 31 », « 1e+20 ».
std::string TexteCourt(double x);

}  // namespace tableaux
