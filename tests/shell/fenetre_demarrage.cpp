// Démarrage sous Linux : textes de Qt en français dans les dialogues du système, dossier
// personnel des pilotes installés.
#include <QFileSystemModel>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <optional>

#include "programme/Depart.h"
#include "shell/Demarrage.h"
#include "support/DossierTemporaire.h"

namespace fs = std::filesystem;

class TestDemarrage : public QObject {
  Q_OBJECT

 private slots:
  // Les colonnes du dialogue d'ouverture viennent du modèle des fichiers de Qt.
  void colonnesDuDialogueEnFrancais() {
    QFileSystemModel modele;
    QCOMPARE(modele.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QVERIFY(ChargeTraductionsQt());
    const QString attendues[] = {QStringLiteral("Nom"), QStringLiteral("Taille"), QStringLiteral("Type"),
                                 QStringLiteral("Dernière modification")};
    for (int colonne = 0; colonne < 4; ++colonne)
      QCOMPARE(modele.headerData(colonne, Qt::Horizontal).toString(), attendues[colonne]);
  }

  void dossierPersonnelAvecLesPilotesInstalles() {
    support::DossierTemporaire racine;
    const fs::path pilotes = fs::path(racine.Chemin()) / "usr/lib/lumo/pilotes";
    const fs::path maison = fs::path(racine.Chemin()) / "home/eleve";
    fs::create_directories(pilotes);
    fs::create_directories(maison);
    for (const char* nom : {"simulateur.so", "capteur.so", "LISEZMOI.txt"}) std::ofstream(pilotes / nom) << nom;

    const std::optional<fs::path> dossier = programme::PrepareDossierPersonnel(maison, pilotes);
    QVERIFY(dossier);
    QCOMPARE(QString::fromStdString(dossier->string()), QString::fromStdString((maison / "Lumo").string()));
    QCOMPARE(fs::read_symlink(*dossier / "simulateur.so"), pilotes / "simulateur.so");
    QCOMPARE(fs::read_symlink(*dossier / "capteur.so"), pilotes / "capteur.so");
    QVERIFY(!fs::exists(*dossier / "LISEZMOI.txt"));  // un pilote seulement

    // Le fichier de l'utilisateur reste ; un lien mort est refait ; rien d'autre ne change.
    fs::remove(*dossier / "capteur.so");
    std::ofstream(*dossier / "capteur.so") << "mon pilote";
    fs::remove(*dossier / "simulateur.so");
    fs::create_symlink(fs::path(racine.Chemin()) / "ailleurs/simulateur.so", *dossier / "simulateur.so");
    std::ofstream(*dossier / "simulateur.EA0") << "1.50000000\r\n";
    QVERIFY(programme::PrepareDossierPersonnel(maison, pilotes));
    QCOMPARE(fs::read_symlink(*dossier / "simulateur.so"), pilotes / "simulateur.so");
    QVERIFY(!fs::is_symlink(*dossier / "capteur.so"));
    std::ifstream lu(*dossier / "capteur.so");
    std::string contenu;
    std::getline(lu, contenu);
    QCOMPARE(QString::fromStdString(contenu), QStringLiteral("mon pilote"));
    QCOMPARE(std::distance(fs::directory_iterator(*dossier), fs::directory_iterator()), 3);

    // Une maison où l'on ne peut créer le dossier : rien.
    std::ofstream(maison / "fichier") << "x";
    QVERIFY(!programme::PrepareDossierPersonnel(maison / "fichier", pilotes));
  }
};

QTEST_MAIN(TestDemarrage)
#include "fenetre_demarrage.moc"
