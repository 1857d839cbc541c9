// Le vrai programme lancé depuis un dossier, avec --dossier-personnel (qui le fait passer dans
// ~/Lumo) et des chemins relatifs : le pilote et le fichier des enregistrements sont ceux du
// dossier d'où l'utilisateur l'a lancé, pas ceux de ~/Lumo.
#include <filesystem>
#include <string>

#include <QtTest>

#include "enregistrement/Lecture.h"
#include "support/DossierTemporaire.h"
#include "support/Pilotes.h"

namespace fs = std::filesystem;

class TestProgrammeChemins : public QObject {
  Q_OBJECT

  // Marches du fichier, vides tant qu'il manque ou ne se lit pas encore.
  static std::vector<enregistrement::TMarche> Marches(const std::string& base) {
    try {
      return enregistrement::TLecture(base).Marches();
    } catch (const enregistrement::TErreurSqlite&) {
      return {};
    }
  }

 private slots:
  void cheminsRelatifsAuDossierDeDepart() {
    support::DossierTemporaire racine;
    const fs::path depart = fs::path(racine.Chemin()) / "depart";
    const fs::path maison = fs::path(racine.Chemin()) / "maison";
    fs::create_directories(depart / "pilotes");
    fs::create_directories(maison);
    fs::copy_file(support::CheminPilote("simulateur"), depart / "pilotes/simulateur.so");

    QProcess lumo;
    lumo.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("HOME"), QString::fromStdString(maison.string()));
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    lumo.setProcessEnvironment(environnement);
    lumo.setWorkingDirectory(QString::fromStdString(depart.string()));
    lumo.start(QStringLiteral(LUMO_PROGRAMME),
               {QStringLiteral("--dossier-personnel"), QStringLiteral("--enregistrements=essai.sqlite"),
                QStringLiteral("pilotes/simulateur.so")});
    QVERIFY(lumo.waitForStarted());

    // La marche du simulateur, dans le fichier du dossier de départ, avec son chemin entier.
    const std::string base = (depart / "essai.sqlite").string();
    QTRY_VERIFY_WITH_TIMEOUT(!Marches(base).empty() && Marches(base).front().tics > 0, 20000);
    QCOMPARE(Marches(base).front().pilote, (depart / "pilotes/simulateur.so").string());
    // Le programme est bien passé dans ~/Lumo, sans y mettre le fichier.
    QVERIFY(fs::is_directory(maison / "Lumo"));
    QVERIFY(!fs::exists(maison / "Lumo/essai.sqlite"));
    QVERIFY(!fs::exists(maison / "Lumo/pilotes"));

    lumo.terminate();
    QVERIFY(lumo.waitForFinished());
  }
};

QTEST_MAIN(TestProgrammeChemins)
#include "programme_chemins.moc"
