// Genres de voies, leurs noms et les places que la fenêtre leur donne.
#pragma once

namespace common {

enum class TGenre { EA, SA, EB, SB };

// Les quatre genres, dans l'ordre des pages de la fenêtre et de la découverte.
inline constexpr TGenre kGenres[] = {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB};

// « EA », « SA », « EB », « SB ».
constexpr const char* NomGenre(TGenre genre) {
  switch (genre) {
    case TGenre::EA: return "EA";
    case TGenre::SA: return "SA";
    case TGenre::EB: return "EB";
    case TGenre::SB: break;
  }
  return "SB";
}

// « entrées analogiques », « sorties analogiques », « entrées binaires », « sorties binaires ».
constexpr const char* NomLongGenre(TGenre genre) {
  switch (genre) {
    case TGenre::EA: return "entrées analogiques";
    case TGenre::SA: return "sorties analogiques";
    case TGenre::EB: return "entrées binaires";
    case TGenre::SB: break;
  }
  return "sorties binaires";
}

// Nombre de voies affichées d'un genre : 8, sauf 4 sorties analogiques.
constexpr int NbPlaces(TGenre genre) { return genre == TGenre::SA ? 4 : 8; }

// Couleurs d'état : vert vif pour un état égal à 1, couleur de face des boutons sinon.
enum class TCouleur { FaceBouton, Lime };

constexpr TCouleur CouleurEtat(int etat) { return etat == 1 ? TCouleur::Lime : TCouleur::FaceBouton; }

}  // namespace common
