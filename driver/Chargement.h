// Séquence de chargement d'un pilote (clic sur « choixpilote ») et découverte des voies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/Fenetre.h"
#include "driver/ulumocommun.h"

namespace driver {

// Les deux étapes que d'autres sous-systèmes branchent sur la séquence.
struct TEtapesChargement {
  std::function<void()> remiseTransformations;  // tout début : transformations remises à « x »
  std::function<void()> liaisonFichiers;        // toute fin : liaison des fichiers d'échange
};

// Dialogue d'ouverture, chargement, titre, découverte des quatre genres, confirmation.
void choixpiloteClick(TLumoCommun& etat, common::IFenetre& fenetre,
                      const TEtapesChargement& etapes);

// Découverte d'un genre de voies : sans point de nom, la page reste telle quelle ; sinon ses
// voies sont désactivées, puis chaque indice nommé qui a une place est nommé et activé
// (les sorties analogiques reçoivent en plus leur valeur relue).
void DecouvreEA(TLumoCommun& etat, common::IFenetre& fenetre);
void DecouvreSA(TLumoCommun& etat, common::IFenetre& fenetre);
void DecouvreEB(TLumoCommun& etat, common::IFenetre& fenetre);
void DecouvreSB(TLumoCommun& etat, common::IFenetre& fenetre);

// Un pilote qui nomme sans fin ne doit pas bloquer la fenêtre : la découverte d'un genre
// s'arrête après ce nombre d'indices, bien au-delà de toute interface réelle.
constexpr int32_t kLimiteParcours = LUMO_LIMITE_NOMS;

// Chemin sans son extension : jusqu'au dernier « . » qui suit le dernier « \ », « : » et « / ».
std::string NomBase(const std::string& chemin);

}  // namespace driver
