// Contrat de la frontière IFenetre, le même pour toutes les fenêtres (en mémoire, Qt, Win32) :
// chaque appel n'agit que sur sa voie ou son contrôle de la colonne, un indice hors des places ne change rien, un texte posé
// différent lève le changement de l'édition avec son texte, une édition désactivée ne lève
// rien. L'essai de chaque fenêtre fournit un témoin qui lit ce qu'elle montre ; le contrat rend
// ses fautes, sans cadre d'essai (GoogleTest ou Qt Test les vérifient vides).
#pragma once

#include <string>
#include <vector>

#include "monitor/Fenetre.h"

namespace support {

class TTemoinFenetre {
 public:
  virtual ~TTemoinFenetre() = default;
  virtual monitor::IFenetre& Fenetre() = 0;
  // Ce que montrent les contrôles de la voie : nom (étiquette, ou panneau SB), valeur
  // (étiquette EA, édition SA ; pour EB et SB, le même contrôle que le nom), état actif du
  // contrôle de valeur, couleur (EB, SB).
  virtual bool Active(common::TGenre genre, int i) const = 0;
  virtual bool NomActif(common::TGenre genre, int i) const = 0;  // contrôle du nom
  virtual std::string Nom(common::TGenre genre, int i) const = 0;
  virtual std::string Valeur(common::TGenre genre, int i) const = 0;
  virtual common::TCouleur Couleur(common::TGenre genre, int i) const = 0;
  virtual std::string Titre() const = 0;
  // Colonne : « reglages » et « boutonfichiers » actifs, légende et couleur du second.
  virtual bool ReglagesActif() const = 0;
  virtual bool FichiersActif() const = 0;
  virtual std::string LegendeFichiers() const = 0;
  virtual common::TCouleur CouleurFichiers() const = 0;
  // Frappe de l'utilisateur dans l'édition SA k, qui remplace son texte.
  virtual void Tape(int k, const std::string& texte) = 0;
  // Changements levés par les éditions depuis l'appel précédent, « k:texte », dans l'ordre.
  virtual std::vector<std::string> Changements() = 0;
};

// Rend les fautes de la fenêtre, vide quand elle tient le contrat.
std::vector<std::string> FautesDuContrat(TTemoinFenetre& temoin);

}  // namespace support
