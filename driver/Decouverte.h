// Découverte des voies : une fonction du pilote chargé aux voies qu'il nomme, sans fenêtre.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/Pilote.h"

namespace driver {

// Voie nommée par le pilote à un indice qui a sa place dans la fenêtre.
struct TVoieDecouverte {
  int indice = 0;
  std::string nom;              // texte du pilote (UTF-8)
  std::optional<double> relue;  // sorties analogiques : valeur relue par stdrsad, s'il existe
  bool operator==(const TVoieDecouverte&) const = default;
};
// Voies d'un genre ; rien quand le pilote n'a pas le point de nom du genre.
using TVoiesDecouvertes = std::optional<std::vector<TVoieDecouverte>>;

// Ce qu'un chargement a trouvé, avant la boîte de confirmation.
struct TDecouverte {
  std::string detail;  // texte de stddetail ; vide sans lui
  std::array<TVoiesDecouvertes, 4> voies;  // par genre : EA, SA, EB, SB
};

// Découverte d'un genre de voies : le nom de chaque indice est demandé jusqu'au premier sans
// nom ; un indice qui a sa place est redemandé pour son texte (et relu, pour une sortie
// analogique).
TVoiesDecouvertes DecouvreEA(const TPilote& pilote);
TVoiesDecouvertes DecouvreSA(const TPilote& pilote);
TVoiesDecouvertes DecouvreEB(const TPilote& pilote);
TVoiesDecouvertes DecouvreSB(const TPilote& pilote);

// Un pilote qui nomme sans fin ne doit pas bloquer la fenêtre : la découverte d'un genre
// s'arrête après ce nombre d'indices, bien au-delà de toute interface réelle.
constexpr int32_t kLimiteParcours = LUMO_LIMITE_NOMS;

// Chemin sans son extension : jusqu'au dernier « . » qui suit le dernier « \ », « : » et « / ».
std::string NomBase(const std::string& chemin);

}  // namespace driver
