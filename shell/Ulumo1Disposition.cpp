// Disposition proportionnelle : les places viennent de la description commune ; Qt compte
// en pixels indépendants de l'écran, donc à 96 ppp.
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "fenetre/Disposition.h"
#include "shell/TEtiquette.h"
#include "shell/TPanneauBouton.h"
#include "shell/Ulumo1.h"

namespace {

void FixePoints(QWidget* controle, int points) {
  QFont police = controle->font();
  police.setPointSize(points);
  controle->setFont(police);
}

void Place(QWidget* controle, const fenetre::TPlace& p) {
  controle->setGeometry(p.gauche, p.haut, p.largeur, p.hauteur);
}

// Étiquette : police d'abord, puis la place ; sa taille suit son texte sans descendre
// sous la largeur et la hauteur demandées.
void PlaceEtiquette(TEtiquette* etiquette, int points, const fenetre::TPlace& p) {
  FixePoints(etiquette, points);
  etiquette->Place(p.gauche, p.haut, p.largeur, p.hauteur);
}

}  // namespace

void TForm1::FormResize() {
  // Taille extérieure, bordures et barre de titre comprises.
  const fenetre::TDisposition d =
      fenetre::Dispose(frameGeometry().width(), frameGeometry().height());

  Place(pagecontrol1, d.pagecontrol1);
  Place(choixpilote, d.choixpilote);
  Place(reglages, d.reglages);
  Place(boutonfichiers, d.boutonfichiers);
  Label1->move(d.Label1.gauche, d.Label1.haut);
  Place(SpinEdit1, d.SpinEdit1);

  for (int k = 0; k < 8; ++k) {
    PlaceEtiquette(valeursEA_[k], d.points, d.valeursEA[k]);
    PlaceEtiquette(nomsEA_[k], d.points, d.nomsEA[k]);
  }
  for (int k = 0; k < 4; ++k) {
    // L'édition prend la hauteur de sa police.
    FixePoints(editionsSA_[k], d.points);
    const fenetre::TPlace& p = d.editionsSA[k];
    editionsSA_[k]->setGeometry(p.gauche, p.haut, p.largeur, editionsSA_[k]->sizeHint().height());
    PlaceEtiquette(nomsSA_[k], d.points, d.nomsSA[k]);
  }
  for (int k = 0; k < 8; ++k) PlaceEtiquette(etiquettesEB_[k], d.points, d.etiquettesEB[k]);
  for (int k = 0; k < 8; ++k) {
    FixePoints(panneauxSB_[k], d.points);
    Place(panneauxSB_[k], d.panneauxSB[k]);
  }
}
