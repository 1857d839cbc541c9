// Étiquette qui se taille sur son texte, avec un double clic (STN_DBLCLK) ; peut montrer une
// couleur d'état sur toute sa place.
#pragma once

#include <optional>

#include "common/Voies.h"
#include "win32/TFille.h"

class TEtiquette : public TFille {
 public:
  void Cree(HWND mere, const fenetre::TControle& controle) override;

  // Nouvelle légende ; l'étiquette se retaille aussitôt.
  void FixeLegende(std::string_view legende);
  void FixeTexte(std::string_view texte) override { FixeLegende(texte); }
  // Place donnée par la disposition : la taille demandée est un minimum (-1 ou 0 = non
  // fixée), l'étiquette grandit au-delà quand son texte le demande.
  void Place(int gauche, int haut, int largeur, int hauteur);
  void Place(const fenetre::TPlace& p) { Place(p.gauche, p.haut, p.largeur, p.hauteur); }
  void FixePolice(HFONT police) override;

  // Fond rempli de la couleur d'état (étiquettes des entrées binaires) ; sans couleur,
  // l'étiquette a le fond de sa page.
  void Remplit(common::TCouleur couleur);
  std::optional<common::TCouleur> Fond() const { return fond_; }

  // Taille du texte affiché : un retour chariot, un saut de ligne ou les deux à la suite
  // commencent une ligne.
  SIZE TailleTexte() const;

 private:
  void Ajuste();

  SIZE minimum_{0, 0};
  std::optional<common::TCouleur> fond_;
};
