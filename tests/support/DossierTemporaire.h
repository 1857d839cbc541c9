// Dossier temporaire propre à un essai, effacé avec tout son contenu à la fin de l'essai. Les
// chemins sont en UTF-8, comme ceux que Lumo reçoit.
#pragma once

#include <string>

namespace support {

class DossierTemporaire {
 public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  const std::string& Chemin() const { return chemin_; }
  // Chemin d'un fichier du dossier : Chemin("capteur.EA0").
  std::string Chemin(const std::string& nom) const { return chemin_ + "/" + nom; }

  bool Existe(const std::string& nom) const;
  // Contenu entier d'un fichier du dossier, octet pour octet ; vide s'il n'existe pas.
  std::string Lit(const std::string& nom) const;
  // Écrit le contenu tel quel (aucune fin de ligne ajoutée).
  void Ecrit(const std::string& nom, const std::string& contenu) const;

 private:
  std::string chemin_;
};

}  // namespace support
