// Disposition proportionnelle : le classeur sur les quatre cinquièmes gauches, la colonne de
// commandes dans le cinquième restant, huit rangées égales par page de voies.
#include <algorithm>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "shell/TEtiquette.h"
#include "shell/TPanneauBouton.h"
#include "shell/Ulumo1.h"

namespace {

void FixePoints(QWidget* controle, int points) {
  QFont police = controle->font();
  police.setPointSize(points);
  controle->setFont(police);
}

// Étiquette : police d'abord, puis la place ; sa taille suit son texte sans descendre
// sous la largeur et la hauteur demandées.
void PlaceEtiquette(TEtiquette* etiquette, int points, int gauche, int haut, int largeur,
                    int hauteur = 0) {
  FixePoints(etiquette, points);
  etiquette->Place(gauche, haut, largeur, hauteur);
}

}  // namespace

void TForm1::FormResize() {
  // Taille extérieure, bordures et barre de titre comprises.
  const int W = frameGeometry().width();
  const int H = frameGeometry().height();

  pagecontrol1->setGeometry(0, 0, (4 * W) / 5, std::max(0, H - 28));
  const int PW = pagecontrol1->width();
  const int PH = pagecontrol1->height();

  const int colonne = (4 * W) / 5;
  const int largeurColonne = std::max(0, W / 5 - 10);
  choixpilote->setGeometry(colonne, 0, largeurColonne, 49);
  reglages->setGeometry(colonne, 48, largeurColonne, 49);
  boutonfichiers->setGeometry(colonne, 96, largeurColonne, 57);
  Label1->move(colonne, 152);
  SpinEdit1->setGeometry(colonne, 168, 65, 22);

  // Rangée k : produit avant la division, (k * PH) div 9.
  auto T = [PH](int k) { return (k * PH) / 9; };
  const int points = std::max(1, PW / 18);  // une police d'au moins un point

  for (int k = 0; k < 8; ++k) {
    PlaceEtiquette(valeursEA_[k], points, 10, T(k), PW / 2);
    PlaceEtiquette(nomsEA_[k], points, PW / 2, T(k), PW / 2 - 10);
  }
  for (int k = 0; k < 4; ++k) {
    // L'édition prend la hauteur de sa police.
    FixePoints(editionsSA_[k], points);
    editionsSA_[k]->setGeometry(0, T(k), PW / 2, editionsSA_[k]->sizeHint().height());
    PlaceEtiquette(nomsSA_[k], points, PW / 2, T(k), PW / 2 - 10);
  }
  for (int k = 0; k < 8; ++k)
    PlaceEtiquette(etiquettesEB_[k], points, 0, T(k), k == 3 ? PW / 3 : PW / 2, PH / 9);
  for (int k = 0; k < 8; ++k) {
    FixePoints(panneauxSB_[k], points);
    panneauxSB_[k]->setGeometry(0, T(k), PW / 2, PH / 9);
  }
}
