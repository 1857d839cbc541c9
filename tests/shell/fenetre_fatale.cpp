// Arrêt fatal depuis la vraie fenêtre, hors écran : une transformation qui divise par zéro
// ouvre la boîte « Information » de la fenêtre ; une fois fermée, le programme finit avec
// le statut 0 et sa ligne sur la sortie standard. Essai de mort, la fenêtre dans l'enfant.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "Repondeur.h"
#include "shell/Ulumo1.h"
#include "support/DossierTemporaire.h"

namespace {

int argc_ = 1;
char nomProgramme_[] = "fenetre_fatale";
char* argv_[] = {nomProgramme_, nullptr};

void Clique(QWidget* boite, const char* texte) {
  if (QAbstractButton* bouton = TRepondeur::Bouton(boite, QString::fromUtf8(texte)))
    bouton->click();
}

// Le programme, de son démarrage à sa fin : chargement de l'enregistreur (EA0 lit 0,5),
// transformation 1/(x-0.5) sur EA0, puis le tic suivant.
void Programme(const std::string& sortie) {
  if (std::freopen(sortie.c_str(), "w", stdout) == nullptr) std::_Exit(3);
  QApplication application(argc_, argv_);
  TForm1 fenetre;
  fenetre.show();

  TRepondeur repondeur;
  repondeur.Ajoute([](QWidget* boite) {
    boite->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QStringLiteral(LUMO_DOSSIER_PILOTES "/enregistreur.so"));
    Clique(boite, "&Ouvrir");
  });
  repondeur.Ajoute([](QWidget* boite) { Clique(boite, "&Oui"); });
  repondeur.Ajoute([](QWidget* boite) {
    boite->findChild<QLineEdit*>()->setText(QStringLiteral("1/(x-0.5)"));
    Clique(boite, "OK");
  });
  // La boîte fatale : ce qu'elle montre part sur la sortie d'erreur, que l'essai lit.
  repondeur.Ajoute([](QWidget* boite) {
    auto* message = qobject_cast<QMessageBox*>(boite);
    if (message == nullptr) return;
    QString boutons;
    for (QAbstractButton* bouton : message->buttons()) boutons += QLatin1Char(' ') + bouton->text();
    std::fprintf(stderr, "boite %s %d [%s]%s\n", qPrintable(message->windowTitle()),
                 int(message->icon()), message->text().toUtf8().constData(),
                 boutons.toUtf8().constData());
    Clique(boite, "&Oui");
  });
  QTimer::singleShot(0, [&] {
    fenetre.choixpilote->click();
    fenetre.valeurEA0DblClick();
  });
  application.exec();
  std::_Exit(4);  // jamais atteint : l'arrêt fatal finit le programme
}

std::string Lit(const std::string& chemin) {
  std::ifstream fichier(chemin, std::ios::binary);
  std::ostringstream contenu;
  contenu << fichier.rdbuf();
  return contenu.str();
}

}  // namespace

TEST(FenetreFatale, DivisionParZeroDansUnTicFinitLeProgrammeApresLaBoite) {
  support::DossierTemporaire dossier;
  const std::string sortie = dossier.Chemin("sortie");
  EXPECT_EXIT(Programme(sortie), ::testing::ExitedWithCode(0),
              "boite Information 1 \\[Erreur fatale 3: 'division réelle par zéro'détectée "
              "dans Evalue1\\] &Oui\n");
  EXPECT_EQ(Lit(sortie), ".\r\n");
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "fast");
  return RUN_ALL_TESTS();
}
