// Fichiers d'échange : chaque voie reflétée dans un fichier texte d'une ligne nommé d'après
// le pilote, écrit ou lu à chaque tic tant qu'ils sont actifs.
#pragma once

#include <cstdint>
#include <string>

#include "common/Fenetre.h"
#include "driver/ulumocommun.h"
#include "exchange/FichierTexte.h"

namespace exchange {

class TFichiers {
 public:
  TFichiers(driver::TLumoCommun& etat, common::IFenetre& fenetre);

  // Clic sur le panneau « boutonfichiers » : actifs ou inactifs.
  void boutonfichiersClick();
  // Dernière étape d'un chargement : noms des fichiers des voies nommées, « nomBase.EA0 »…
  void LieFichiers();
  // Blocs 5 à 8 du tic, chacun tant que les fichiers sont actifs. Faux quand une erreur
  // d'entrée/sortie a fini le tic (sa boîte a été montrée).
  bool Blocs();
  // Changement du texte de l'édition de la sortie analogique k : réécrit son fichier avec ce
  // texte, sauf quand il vient de ce fichier.
  void valeurSAChange(int k, const std::string& texte);
  // Étape fichier du clic sur la sortie binaire k : écrit le nouvel état.
  void EcritEtatSB(int k, int32_t etat);

  // Vrai pendant qu'une boîte d'erreur de fichier est ouverte : les tics attendent.
  bool BoiteOuverte() const { return boites_ > 0; }

 private:
  bool FichiersEA();
  bool FichiersEB();
  bool FichiersSA();
  bool FichiersSB();

  // Écrit la ligne rendue par texte() quand la liaison s'ouvre ; faux après une erreur.
  template <class FTexte>
  bool Ecrit(const driver::TLiaison& liaison, FTexte texte);
  void Signale(const TErreurES& erreur);

  driver::TLumoCommun& etat_;
  common::IFenetre& fenetre_;
  int relue_ = -1;  // sortie analogique dont la ligne lue passe dans l'édition
  int boites_ = 0;
};

}  // namespace exchange
