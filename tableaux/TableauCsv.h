// Historique en tableau CSV pour un tableur réglé en français (Excel, LibreOffice) : ouvert
// tel quel, une colonne par voie, sans réglage d'importation. UTF-8 avec sa marque d'ordre
// des octets, « ; » entre les cellules, virgule décimale, lignes finies par CR LF.
#pragma once

#include <string>
#include <string_view>

#include "historique/Historique.h"
#include "releve/DescriptionVoies.h"

namespace tableaux {

// Marque d'ordre des octets et ligne de titres : « Heure;Secondes;EA0 Température;… ».
std::string EnteteCsv(const releve::TDescriptionVoies& description);
// Une ligne par tic : heure locale ISO 8601, secondes depuis le début de la marche, puis chaque
// voie de la description (EA : le texte affiché par la fenêtre ; SA : la valeur envoyée ;
// binaires : l'état). Une voie non scrutée à ce tic laisse sa cellule vide.
std::string LigneCsv(const releve::TDescriptionVoies& description, const historique::TEntree& entree);

// Cellule de texte : caractères de commande remplacés par des espaces, entre guillemets (les
// siens doublés) quand elle contient « ; » ou « " ».
std::string CelluleCsv(std::string_view texte);
// Nombre écrit avec un point, rendu avec la virgule décimale.
std::string NombreCsv(std::string texte);

}  // namespace tableaux
