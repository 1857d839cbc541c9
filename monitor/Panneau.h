// Logique de la fenêtre, sans Qt : chaque gestionnaire de TForm1 appelle la méthode de même nom.
#pragma once

#include "common/Fenetre.h"
#include "common/ulumocommun.h"
#include "exchange/Fichiers.h"
#include "monitor/Transformations.h"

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
  const TTransformations& Transformations() const { return transformations_; }
  const std::string& formuleEA(int i) const { return transformations_.formuleEA.at(i); }
  const std::string& formuleSA(int i) const { return transformations_.formuleSA.at(i); }
  const expression::TDefFonction& fonctionEA(int i) const { return transformations_.fonctionEA.at(i); }
  const expression::TDefFonction& fonctionSA(int i) const { return transformations_.fonctionSA.at(i); }

 private:
  common::IFenetre& fenetre_;
  common::TLumoCommun etat_;
  TTransformations transformations_;
  exchange::TFichiers fichiers_;
};

}  // namespace monitor
