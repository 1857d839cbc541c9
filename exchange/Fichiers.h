// Fichiers d'échange : chaque voie reflétée dans un fichier texte d'une ligne nommé d'après
// le pilote, écrit ou lu à chaque tic tant qu'ils sont actifs. Une erreur d'entrée/sortie est
// rendue à l'appelant, qui la montre : ce dossier ne connaît pas la fenêtre.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "driver/ulumocommun.h"
#include "exchange/FichierTexte.h"

namespace exchange {

// Une erreur survenue après l'ouverture : le texte de la boîte, point compris.
using TEchec = std::optional<std::string>;
// Ligne lue dans le fichier de la sortie analogique k, différente ou non de sa consigne.
using TLigneSA = std::function<void(int k, const std::string& ligne)>;

class TFichiers {
 public:
  // Le pilote et le nom de base sont lus dans l'état partagé, à chaque appel.
  explicit TFichiers(const driver::TLumoCommun& etat);

  // Clic sur le panneau « boutonfichiers » : actifs ou inactifs ; rend le nouvel état.
  bool boutonfichiersClick();
  // Dernière étape d'un chargement : noms des fichiers des voies nommées, « nomBase.EA0 »…
  void LieFichiers();
  // Blocs 5 à 8 du tic, chacun tant que les fichiers sont actifs ; chaque ligne lue d'une
  // sortie analogique passe à ligneSA. Une erreur finit le tic.
  TEchec Blocs(const TLigneSA& ligneSA);
  // La consigne de la sortie analogique k a changé : son fichier est réécrit avec ce texte.
  TEchec EcritConsigneSA(int k, const std::string& texte);
  // Étape fichier du clic sur la sortie binaire k : écrit le nouvel état.
  TEchec EcritEtatSB(int k, int32_t etat);

  bool fichiersActifs = false;  // faux au départ ; un chargement ne le change pas
  std::array<TLiaison, 8> fichierEA, fichierSA, fichierEB, fichierSB;

 private:
  TEchec FichiersEA();
  TEchec FichiersEB();
  TEchec FichiersSA(const TLigneSA& ligneSA);
  TEchec FichiersSB();

  // Écrit la ligne rendue par texte() quand la liaison s'ouvre.
  template <class FTexte>
  TEchec Ecrit(const TLiaison& liaison, FTexte texte);

  const driver::TLumoCommun& etat_;
};

}  // namespace exchange
