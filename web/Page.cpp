/*
 * Finds an embedded page file by exact name, with a linear scan.
 */
#include "web/Page.h"

namespace web {

const TFichierPage* FichierPage(std::string_view nom) {
  for (const TFichierPage& fichier : FichiersPage())
    if (fichier.nom == nom) return &fichier;
  return nullptr;
}

}  // namespace web
