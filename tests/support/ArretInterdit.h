// Un arrêt fatal finit le processus avec le statut 0 : hors d'un test de mort, CTest le
// prendrait pour un succès. Tant que cet objet vit, un arrêt fatal est une faute de l'essai :
// son message va sur la sortie d'erreur et le processus sort avec le statut 1.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/Module.h"

namespace support {

class TArretInterdit {
 public:
  TArretInterdit() { runtime::FixePresentateurFatal(Echoue); }
  ~TArretInterdit() { runtime::FixePresentateurFatal(nullptr); }
  TArretInterdit(const TArretInterdit&) = delete;
  TArretInterdit& operator=(const TArretInterdit&) = delete;

 private:
  static void Echoue(const std::string& message) {
    std::fprintf(stderr, "Arrêt fatal inattendu : %s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
};

}  // namespace support
