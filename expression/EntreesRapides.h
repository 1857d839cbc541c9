// Entrées préparées des programmes les plus courants : une variable seule, ou le premier
// paramètre suivi d'au plus trois opérations par des constantes ; les autres passent par la
// boucle.
#pragma once

#include <vector>

#include "expression/Programme.h"

namespace expression::programme {

// Entrée des étapes compilées (Fin comprise) dont le premier paramètre est la lettre
// d'indice parametre ; une chaîne reçoit ses intervalles directs dans sa première étape.
TProgrammeFormule::TEntree Entree(std::vector<TEtape>& etapes, int parametre);

}  // namespace expression::programme
