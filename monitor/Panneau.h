// Logique de la fenêtre, sans Qt : chaque gestionnaire de TForm1 appelle la méthode de même nom.
#pragma once

#include "common/Fenetre.h"
#include "common/ulumocommun.h"

namespace monitor {

class TPanneau {
 public:
  explicit TPanneau(common::IFenetre& fenetre);

  void choixpiloteClick();
  void Timer1Timer();
  void valeurEADblClick(int i);
  void TabSAShow();
  void boutonsbClick(int k);
  void boutonfichiersClick();
  void valeurSAChange(int k);

  common::TLumoCommun& Etat() { return etat_; }

 private:
  common::IFenetre& fenetre_;
  common::TLumoCommun etat_;
};

}  // namespace monitor
