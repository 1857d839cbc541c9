// Démarrage : l'état de la trace est statique ; les tables du moteur d'expressions, puis
// l'application, puis Form1, affichée jusqu'à sa fermeture.
#include <QApplication>

#include "expression/Tables.h"
#include "shell/Ulumo1.h"

int main(int argc, char** argv) {
  expression::InitialiseExpression();
  QApplication application(argc, argv);
  TForm1 fenetre;
  fenetre.show();
  return application.exec();
}
