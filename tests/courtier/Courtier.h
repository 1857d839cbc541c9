// Le courtier mosquitto d'une suite d'essais, tenu par tests/courtier/courtier.sh dans son
// dossier : la commande du script, et le port où il écoute.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace essai {

// courtier.sh <commande> ; l'essai échoue si le script échoue.
inline void Script(const std::string& script, const std::string& commande) {
  const std::string ligne = "bash " + script + " " + commande;
  ASSERT_EQ(std::system(ligne.c_str()), 0) << ligne;
}

inline int PortCourtier(const std::string& dossier) {
  std::ifstream fichier(dossier + "/port");
  int port = 0;
  fichier >> port;
  return port;
}

}  // namespace essai
