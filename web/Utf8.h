// Textes venus du pilote, rendus sûrs pour une page, un JSON ou un tableau déclarés en UTF-8 :
// la règle commune (common/Utf8.h). Un texte de pilote est déjà remplacé à son entrée
// (driver::CopieTexte) ; un nom relu d'une marche enregistrée par une version antérieure peut
// ne pas l'être.
#pragma once

#include "common/Utf8.h"

namespace web {

using common::Utf8Valide;

}  // namespace web
