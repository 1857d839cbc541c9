// Séquence de chargement d'un pilote (clic sur « choixpilote ») et découverte des voies.
#pragma once

#include <functional>
#include <string>

#include "common/Fenetre.h"
#include "common/ulumocommun.h"

namespace driver {

// Les deux étapes que d'autres sous-systèmes branchent sur la séquence.
struct TEtapesChargement {
  std::function<void()> remiseTransformations;  // tout début : transformations remises à « x »
  std::function<void()> liaisonFichiers;        // toute fin : liaison des fichiers d'échange
};

void choixpiloteClick(common::TLumoCommun& etat, common::IFenetre& fenetre,
                      const TEtapesChargement& etapes);

// Chemin sans son extension : jusqu'au dernier « . » qui suit le dernier « \ », « / » et « : ».
std::string NomBase(const std::string& chemin);

}  // namespace driver
