// Dossier temporaire propre à un essai.
#include "support/DossierTemporaire.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "support/CheminsUtf8.h"

namespace support {

DossierTemporaire::DossierTemporaire() {
  // Nom tiré au hasard, créé seulement s'il n'existe pas encore (comme mkdtemp, partout).
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device hasard;
  for (int essai = 0; essai < 100 && chemin_.empty(); ++essai) {
    const std::filesystem::path chemin = base / ("lumo-essai-" + std::to_string(hasard()));
    std::error_code erreur;
    // create_directory returns false when the name is already taken, without throwing, so a
    // collision just leads to another draw. chemin_ is set only for a directory created here,
    // which is what lets the destructor erase it whole.
    if (std::filesystem::create_directory(chemin, erreur)) chemin_ = Utf8(chemin);
  }
  if (chemin_.empty()) ADD_FAILURE() << "dossier temporaire impossible dans " << Utf8(base);
}

DossierTemporaire::~DossierTemporaire() {
  std::error_code erreur;
  // The error_code overload keeps a failed deletion from throwing out of the destructor, which
  // would end the test program.
  std::filesystem::remove_all(CheminFs(chemin_), erreur);
}

bool DossierTemporaire::Existe(const std::string& nom) const {
  return std::filesystem::exists(CheminFs(Chemin(nom)));
}

std::string DossierTemporaire::Lit(const std::string& nom) const {
  // Binary mode keeps line ends as they are on Windows. A stream that failed to open yields no
  // characters, hence the empty string.
  std::ifstream fichier(CheminFs(Chemin(nom)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>());
}

void DossierTemporaire::Ecrit(const std::string& nom, const std::string& contenu) const {
  std::ofstream fichier(CheminFs(Chemin(nom)), std::ios::binary | std::ios::trunc);
  fichier << contenu;
  if (!fichier) ADD_FAILURE() << "écriture impossible : " << Chemin(nom);
}

}  // namespace support
