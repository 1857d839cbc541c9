// Disposition proportionnelle : les places viennent de la description commune ; Qt compte
// en pixels indépendants de l'écran, donc à 96 ppp.
#include <optional>

#include "fenetre/Disposition.h"
#include "shell/TEtiquette.h"
#include "shell/Ulumo1.h"

void TForm1::FormResize() {
  // Taille extérieure, bordures et barre de titre comprises.
  Pose(fenetre::Dispose(frameGeometry().width(), frameGeometry().height()));
}

void TForm1::Pose(const fenetre::TDisposition& d) {
  for (const fenetre::TControle& c : fenetre::Controles()) {
    const std::optional<fenetre::TPlace> p = fenetre::Place(d, c.id);
    if (!p) continue;
    QWidget* controle = Controle(c.id);
    // La police d'abord : une étiquette et une édition se taillent sur elle.
    if (c.role != fenetre::TRole::Aucun) {
      QFont police = controle->font();
      police.setPointSize(d.points);
      controle->setFont(police);
    }
    switch (c.sorte) {
      case fenetre::TSorte::Etiquette:  // sa taille suit son texte, sans descendre sous la place
        static_cast<TEtiquette*>(controle)->Place(p->gauche, p->haut, p->largeur, p->hauteur);
        break;
      case fenetre::TSorte::Edition:  // la hauteur de sa police
        controle->setGeometry(p->gauche, p->haut, p->largeur, controle->sizeHint().height());
        break;
      default:
        controle->setGeometry(p->gauche, p->haut, p->largeur, p->hauteur);
        break;
    }
  }
}
