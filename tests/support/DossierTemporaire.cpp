// Dossier temporaire propre à un essai.
#include "support/DossierTemporaire.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace support {

DossierTemporaire::DossierTemporaire() {
  std::string modele = (std::filesystem::temp_directory_path() / "lumo-essai-XXXXXX").string();
  if (mkdtemp(modele.data()) == nullptr)
    ADD_FAILURE() << "dossier temporaire impossible : " << modele;
  chemin_ = modele;
}

DossierTemporaire::~DossierTemporaire() {
  std::error_code erreur;
  std::filesystem::remove_all(chemin_, erreur);
}

bool DossierTemporaire::Existe(const std::string& nom) const {
  return std::filesystem::exists(Chemin(nom));
}

std::string DossierTemporaire::Lit(const std::string& nom) const {
  std::ifstream fichier(Chemin(nom), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>());
}

void DossierTemporaire::Ecrit(const std::string& nom, const std::string& contenu) const {
  std::ofstream fichier(Chemin(nom), std::ios::binary | std::ios::trunc);
  fichier << contenu;
  if (!fichier) ADD_FAILURE() << "écriture impossible : " << Chemin(nom);
}

}  // namespace support
