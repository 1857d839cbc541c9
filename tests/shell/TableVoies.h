// Les contrôles de chaque voie de la vraie fenêtre, par genre et indice.
#pragma once

#include "common/Voies.h"

// A channel is identified by genre and i together, since i restarts at 0 for each genre. The
// strings are pointers to literals, so entries can be copied freely and own nothing.
struct TVoie {
  common::TGenre genre;
  int i;
  const char* nom;      // contrôle du nom
  // Same control as nom for the EB and SB entries, where a single widget carries both the caption
  // and the state; EA and SA entries name two distinct controls.
  const char* valeur;   // contrôle témoin de la voie
  // Compared text includes its spaces and brackets: EA 0 starts with two spaces, the other EA
  // entries with one, and SB captions are in parentheses.
  const char* legende;  // légende du contrôle du nom au départ
};

// Holds 8 EA, 4 SA, 8 EB and 8 SB entries. The spelling of control names is irregular (labelEA0
// but Labelea1, valeurSA0 but valeursA1), so they cannot be generated from genre and index, and
// evening out the case would break any exact lookup by name.
inline constexpr TVoie kVoies[] = {
    {common::TGenre::EA, 0, "labelEA0", "valeurEA0", "  ea0"},
    {common::TGenre::EA, 1, "Labelea1", "valeurEA1", " ea1"},
    {common::TGenre::EA, 2, "Labelea2", "valeurEA2", " ea2"},
    {common::TGenre::EA, 3, "Labelea3", "valeurEA3", " ea3"},
    {common::TGenre::EA, 4, "Labelea4", "valeurEA4", " ea4"},
    {common::TGenre::EA, 5, "Labelea5", "valeurEA5", " ea5"},
    {common::TGenre::EA, 6, "Labelea6", "valeurEA6", " ea6"},
    {common::TGenre::EA, 7, "Labelea7", "valeurEA7", " ea7"},
    {common::TGenre::SA, 0, "labelsa0", "valeurSA0", "labelsa0"},
    {common::TGenre::SA, 1, "labelsa1", "valeursA1", "labelsa1"},
    {common::TGenre::SA, 2, "labelsa2", "valeurSA2", "labelsa2"},
    {common::TGenre::SA, 3, "Labelsa3", "valeurSA3", "labelsa3"},
    {common::TGenre::EB, 0, "Labeleb0", "Labeleb0", "eb0"},
    {common::TGenre::EB, 1, "labeleb1", "labeleb1", "eb1"},
    {common::TGenre::EB, 2, "labeleb2", "labeleb2", "eb2"},
    {common::TGenre::EB, 3, "labeleb3", "labeleb3", "eb3"},
    {common::TGenre::EB, 4, "labeleb4", "labeleb4", "eb4"},
    {common::TGenre::EB, 5, "labeleb5", "labeleb5", "eb5"},
    {common::TGenre::EB, 6, "labeleb6", "labeleb6", "eb6"},
    {common::TGenre::EB, 7, "labeleb7", "labeleb7", "eb7"},
    {common::TGenre::SB, 0, "boutonsb0", "boutonsb0", "(sb0)"},
    {common::TGenre::SB, 1, "boutonsb1", "boutonsb1", "(sb1)"},
    {common::TGenre::SB, 2, "boutonsb2", "boutonsb2", "(sb2)"},
    {common::TGenre::SB, 3, "boutonsb3", "boutonsb3", "(sb3)"},
    {common::TGenre::SB, 4, "boutonsb4", "boutonsb4", "(sb4)"},
    {common::TGenre::SB, 5, "boutonsb5", "boutonsb5", "(sb5)"},
    {common::TGenre::SB, 6, "boutonsb6", "boutonsb6", "(sb6)"},
    {common::TGenre::SB, 7, "boutonsb7", "boutonsb7", "(sb7)"},
};
