// Séquence de chargement d'un pilote (clic sur « choixpilote ») : dialogue d'ouverture,
// chargement, titre, découverte des quatre genres montrée, confirmation.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/Voies.h"
#include "driver/Decouverte.h"
#include "driver/ulumocommun.h"
#include "monitor/Fenetre.h"

namespace monitor {

// Les étapes que d'autres sous-systèmes branchent sur la séquence.
struct TEtapesChargement {
  std::function<void()> remiseTransformations;  // tout début : transformations remises à « x »
  // Voies découvertes et montrées, juste avant la boîte de confirmation.
  std::function<void(const driver::TDecouverte&)> voiesDecouvertes;
  std::function<void()> liaisonFichiers;        // toute fin : liaison des fichiers d'échange
};

// Un chemin choisi d'avance (pilote de la ligne de commande) répond à la place du dialogue
// d'ouverture ; la suite du chargement est la même.
void choixpiloteClick(driver::TLumoCommun& etat, IFenetre& fenetre, const TEtapesChargement& etapes,
                      std::optional<std::string> choisi = std::nullopt);

// Ce que la fenêtre montre d'une découverte : sans point de nom, la page reste telle quelle ;
// sinon ses voies sont désactivées, puis chaque voie découverte est nommée et activée (les
// sorties analogiques reçoivent en plus leur valeur relue, avec 5 décimales).
void MontreVoies(common::TGenre genre, const driver::TVoiesDecouvertes& voies, IFenetre& fenetre);

// Dit une fois, à la fin du chargement, quand un appel au pilote a déplacé la pile (Windows
// 32 bits : fonctions écrites en convention C au lieu de stdcall).
constexpr const char* kConventionFautive =
    "Ce pilote déclare ses fonctions en convention C (cdecl) au lieu de stdcall : Lumo remet "
    "la pile en place après chaque appel, mais le pilote est à corriger (lumo-pilote verifie "
    "le montre).";

}  // namespace monitor
