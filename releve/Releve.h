// Relevé d'un tic : ce que la scrutation a calculé, voie par voie, et l'instant du tic. Rempli
// en passant par les blocs de scrutation, sans aucun appel de plus au pilote ni à la fenêtre.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "common/Voies.h"

namespace releve {

struct TReleve {
  std::chrono::system_clock::time_point instant;  // heure du tic, pour l'heure affichée
  double secondes = 0;  // horloge monotone : secondes depuis le début de la marche (chargement)

  std::array<double, 8> ea{};   // entrées transformées, telles qu'affichées (avant mise en texte)
  std::array<double, 8> brutEA{};  // entrées lues par stdead, avant transformation
  std::array<double, 4> sa{};   // sorties transformées, telles qu'envoyées par stdsad
  std::array<int32_t, 8> eb{};  // états lus par stdeb
  std::array<int32_t, 8> sb{};  // états relus puis renvoyés (le second stdrsb)

  // Voies scrutées à ce tic, un bit par indice, par genre (EA, SA, EB, SB) ; une voie non
  // scrutée garde 0 dans son tableau.
  std::array<uint8_t, 4> scrutees{};

  bool Scrutee(common::TGenre genre, int i) const {
    return (scrutees[static_cast<int>(genre)] >> i & 1) != 0;
  }
  void NoteEA(int i, double y, double brut = 0) {
    ea[i] = y, brutEA[i] = brut, Marque(common::TGenre::EA, i);
  }
  void NoteSA(int i, double w) { sa[i] = w, Marque(common::TGenre::SA, i); }
  void NoteEB(int i, int32_t etat) { eb[i] = etat, Marque(common::TGenre::EB, i); }
  void NoteSB(int i, int32_t etat) { sb[i] = etat, Marque(common::TGenre::SB, i); }

 private:
  void Marque(common::TGenre genre, int i) {
    scrutees[static_cast<int>(genre)] |= static_cast<uint8_t>(1u << i);
  }
};

}  // namespace releve
