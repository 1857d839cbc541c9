// Genres de voies et places que la fenêtre leur donne.
#pragma once

namespace common {

enum class TGenre { EA, SA, EB, SB };

// Nombre de voies affichées d'un genre : 8, sauf 4 sorties analogiques.
constexpr int NbPlaces(TGenre genre) { return genre == TGenre::SA ? 4 : 8; }

// Couleurs d'état : vert vif pour un état égal à 1, couleur de face des boutons sinon.
enum class TCouleur { FaceBouton, Lime };

constexpr TCouleur CouleurEtat(int etat) { return etat == 1 ? TCouleur::Lime : TCouleur::FaceBouton; }

}  // namespace common
