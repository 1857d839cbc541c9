// Petites pièces de HTTP/1.1 sans prise : la cible d'une requête, l'en-tête d'une réponse, un
// morceau du codage « chunked ».
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace web {

// Chemin d'une cible, sans ses paramètres : « /api/flux?depuis=3 » → « /api/flux ».
std::string_view CheminCible(std::string_view cible);
// Valeur du premier paramètre `nom` de la cible, décodée (%XX, « + ») ; rien s'il manque ou
// si son codage est faux.
std::optional<std::string> Parametre(std::string_view cible, std::string_view nom);
// Segment d'un chemin décodé (%XX ; « + » y reste « + ») ; rien si son codage est faux.
std::optional<std::string> DecodeSegment(std::string_view segment);

// Ligne d'état et en-têtes d'une réponse, ligne vide comprise, avec les en-têtes de toutes
// les réponses. Avec une longueur : Content-Length ; sans : corps en morceaux (chunked).
// `autres` : lignes d'en-têtes de plus, chacune finie par CR LF.
std::string Entete(int statut, std::string_view type, std::optional<std::size_t> longueur,
                   std::string_view autres = {}, bool garde = true);
// Un morceau du corps ; vide : le dernier, qui finit le corps.
std::string Morceau(std::string_view donnees);

}  // namespace web
