// Démarrage : l'état de la trace est statique ; l'application, puis Form1, affichée jusqu'à
// sa fermeture.
#include <QApplication>

#include "shell/Ulumo1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TForm1 fenetre;
  fenetre.show();
  return application.exec();
}
