// Chargement de vrais pilotes par la vraie fenêtre, hors écran, les dialogues répondus par
// l'essai ; puis chaque gestionnaire de la fenêtre atteint la voie de son propre indice.
#include <memory>

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Repondeur.h"
#include "TableVoies.h"
#include "common/Textes.h"
#include "driver/Pilote.h"
#include "shell/TEtiquette.h"
#include "shell/TPanneauBouton.h"
#include "shell/Ulumo1.h"

using common::TGenre;

namespace {

const QString kDossierPilotes = QStringLiteral(LUMO_DOSSIER_PILOTES);
const QColor kLime(0, 255, 0);

// Ce que l'essai a vu des deux dialogues d'un chargement.
struct TVu {
  int reponses = 0;
  QString titreDialogue, dossier, caseNom;
  QStringList filtres;
  QString titreConfirmation, texteConfirmation;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  QStringList boutons;
};

QString Texte(const QWidget* controle) { return controle->property("text").toString(); }
QColor Fond(const QWidget* controle) { return controle->palette().color(QPalette::Window); }

}  // namespace

class TestChargement : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> fenetre;

  QWidget* Controle(const char* nom) const {
    return fenetre->findChild<QWidget*>(QString::fromLatin1(nom));
  }
  QWidget* Controle(const QString& nom) const { return fenetre->findChild<QWidget*>(nom); }

  // Un clic sur choixpilote : le dialogue reçoit le chemin puis « Ouvrir » (chemin vide :
  // « Annuler »), la confirmation son bouton « &Oui ».
  TVu Charge(const QString& chemin) {
    TVu vu;
    TRepondeur repondeur;
    repondeur.Ajoute([&](QWidget* boite) {
      auto* dialogue = qobject_cast<QFileDialog*>(boite);
      if (dialogue == nullptr) return;
      vu.titreDialogue = dialogue->windowTitle();
      vu.dossier = dialogue->directory().absolutePath();
      vu.filtres = dialogue->nameFilters();
      auto* caseNom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      vu.caseNom = caseNom->text();
      if (chemin.isEmpty()) {
        QTest::mouseClick(TRepondeur::Bouton(boite, QStringLiteral("Annuler")), Qt::LeftButton);
      } else {
        caseNom->setText(chemin);
        QTest::mouseClick(TRepondeur::Bouton(boite, QStringLiteral("&Ouvrir")), Qt::LeftButton);
      }
    });
    repondeur.Ajoute([&](QWidget* boite) {
      auto* message = qobject_cast<QMessageBox*>(boite);
      if (message == nullptr) return;
      vu.titreConfirmation = message->windowTitle();
      vu.texteConfirmation = message->text();
      vu.icone = message->icon();
      for (QAbstractButton* bouton : message->buttons()) vu.boutons << bouton->text();
      QTest::mouseClick(TRepondeur::Bouton(boite, QStringLiteral("&Oui")), Qt::LeftButton);
    });
    QTest::mouseClick(fenetre->choixpilote, Qt::LeftButton);
    vu.reponses = repondeur.Donnees();
    return vu;
  }

  // Chaque voie nommée par le pilote a son nom et est active ; les autres gardent leur
  // légende de départ, inactives.
  void VerifieVoies(const driver::TPilote& pilote) {
    for (const TVoie& voie : kVoies) {
      const std::string nom = driver::NomVoie(pilote, voie.genre, voie.i);
      QWidget* controleNom = Controle(voie.nom);
      QWidget* valeur = Controle(voie.valeur);
      if (nom.empty()) {
        QCOMPARE(Texte(controleNom), QString::fromUtf8(voie.legende));
        QVERIFY2(!valeur->isEnabled() && !controleNom->isEnabled(), voie.nom);
      } else {
        QCOMPARE(Texte(controleNom), QString::fromStdString(nom));
        QVERIFY2(valeur->isEnabled() && controleNom->isEnabled(), voie.nom);
      }
      if (voie.genre == TGenre::SA && !nom.empty())
        QCOMPARE(Texte(valeur),
                 QString::fromStdString(common::TexteReel(pilote.stdrsad(voie.i), 5)));
    }
  }

 private slots:
  void init() {
    fenetre = std::make_unique<TForm1>();
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
  }
  void cleanup() { fenetre.reset(); }

  void chargeLeSimulateur() {
    const QString chemin = kDossierPilotes + QStringLiteral("/simulateur.so");
    QVERIFY(QFile::exists(chemin));
    const TVu vu = Charge(chemin);
    QCOMPARE(vu.reponses, 2);
    QCOMPARE(vu.titreDialogue, QStringLiteral("Ouvrir"));
    QCOMPARE(vu.dossier, QDir::currentPath());
    QCOMPARE(vu.filtres, QStringList{QStringLiteral("librairies de mesure (*.so)")});
    QCOMPARE(vu.caseNom, QString());
    QCOMPARE(vu.titreConfirmation, QStringLiteral("Confirmation"));
    QCOMPARE(vu.texteConfirmation, QStringLiteral("chargement du pilote terminé"));
    QCOMPARE(vu.icone, QMessageBox::Question);
    QCOMPARE(vu.boutons, QStringList{QStringLiteral("&Oui")});

    // La même bibliothèque, vue de l'essai.
    const driver::TPilote pilote = driver::ChargePilote(chemin.toStdString());
    QVERIFY(pilote.stddetail != nullptr && pilote.stdcalibration != nullptr);
    QCOMPARE(fenetre->windowTitle(), QString::fromUtf8(pilote.stddetail()));
    QVERIFY(fenetre->reglages->isEnabled());
    QVERIFY(fenetre->boutonfichiers->isEnabled());
    for (TGenre genre : {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB})
      QVERIFY(!driver::NomVoie(pilote, genre, 0).empty());
    VerifieVoies(pilote);

    // Les tics montrent les entrées analogiques avec trois décimales.
    const QRegularExpression reel(QStringLiteral("^ *-?[0-9]+\\.[0-9]{3}$"));
    for (const TVoie& voie : kVoies)
      if (voie.genre == TGenre::EA && Controle(voie.valeur)->isEnabled())
        QTRY_VERIFY(reel.match(Texte(Controle(voie.valeur))).hasMatch());
  }

  // Le pilote de la ligne de commande, relatif au dossier courant : chargé sans dialogue
  // d'ouverture, sous son chemin absolu, puis la confirmation comme toujours.
  void chargeAuDepartLePiloteDeLaLigneDeCommande() {
    const QString precedent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(kDossierPilotes));
    TMessageVu confirmation;
    int dialogues = 0;
    {
      TRepondeur repondeur;
      repondeur.Ajoute([&](QWidget* boite) {
        dialogues += qobject_cast<QFileDialog*>(boite) != nullptr;
        confirmation.Lit(boite);
        QTest::mouseClick(TRepondeur::Bouton(boite, QStringLiteral("&Oui")), Qt::LeftButton);
      });
      fenetre->Programme().ChargeAuDepart("simulateur.so");
    }
    QDir::setCurrent(precedent);
    QCOMPARE(dialogues, 0);
    QCOMPARE(confirmation.texte, QStringLiteral("chargement du pilote terminé"));
    const QString absolu = QDir(kDossierPilotes).absoluteFilePath(QStringLiteral("simulateur.so"));
    QCOMPARE(QString::fromStdString(fenetre->Panneau().Etat().nomBase),
             QDir(kDossierPilotes).absoluteFilePath(QStringLiteral("simulateur")));
    VerifieVoies(driver::ChargePilote(absolu.toStdString()));
    // Le dialogue suivant s'ouvre de nouveau, et propose ce pilote.
    const TVu vu = Charge(QString());
    QCOMPARE(vu.reponses, 2);
    QCOMPARE(vu.caseNom, absolu);
  }

  // Le dialogue annulé après un chargement recharge le nom gardé, qu'il proposait.
  void annulerRechargeLeNomGarde() {
    const QString chemin = kDossierPilotes + QStringLiteral("/simulateur.so");
    QCOMPARE(Charge(chemin).reponses, 2);
    fenetre->NommeVoie(TGenre::EB, 0, "effacé");
    fenetre->ActiveVoie(TGenre::EB, 0, false);

    const QString precedent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(kDossierPilotes));
    const TVu vu = Charge(QString());
    QDir::setCurrent(precedent);
    QCOMPARE(vu.reponses, 2);
    QCOMPARE(vu.dossier, QDir(kDossierPilotes).absolutePath());
    QCOMPARE(vu.caseNom, QStringLiteral("simulateur.so"));
    QCOMPARE(vu.texteConfirmation, QStringLiteral("chargement du pilote terminé"));
    VerifieVoies(driver::ChargePilote(chemin.toStdString()));
  }

  // Pilote d'essai copié dans un dossier temporaire : ses fichiers d'échange y sont écrits.
  void gestionnairesParIndice() {
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("enregistreur.so"));
    QVERIFY(QFile::copy(kDossierPilotes + QStringLiteral("/enregistreur.so"), chemin));
    QCOMPARE(Charge(chemin).reponses, 2);
    const driver::TPilote pilote = driver::ChargePilote(chemin.toStdString());
    QCOMPARE(fenetre->windowTitle(), QStringLiteral("Enregistreur d'appels Lumo"));
    VerifieVoies(pilote);

    // Timer1Timer : valeurs des entrées, couleurs des entrées binaires (1 pour les impaires).
    for (int k = 0; k < 8; ++k) {
      auto* valeur = Controle(QStringLiteral("valeurEA%1").arg(k));
      QTRY_COMPARE(Texte(valeur), QStringLiteral("     %1.500").arg(k));
      const TVoie& eb = kVoies[12 + k];
      QTRY_COMPARE(Fond(Controle(eb.valeur)),
                   k % 2 == 1 ? kLime : QApplication::palette().color(QPalette::Button));
    }

    // boutonsbkClick bascule la sortie k ; le tic suivant la colore.
    for (int k = 0; k < 8; ++k) {
      QCOMPARE(pilote.stdrsb(k), 0);
      QWidget* panneau = Controle(QStringLiteral("boutonsb%1").arg(k));
      QTest::mouseClick(panneau, Qt::LeftButton);
      QCOMPARE(pilote.stdrsb(k), 1);
      if (k < 7) QCOMPARE(pilote.stdrsb(k + 1), 0);
      QTRY_COMPARE(Fond(panneau), kLime);
    }

    // valeurEAkDblClick ouvre la saisie de la transformation k.
    TRepondeur repondeur;
    QStringList titres;
    for (int k = 0; k < 8; ++k)
      repondeur.Ajoute([&](QWidget* boite) {
        titres << boite->windowTitle();
        QTest::mouseClick(TRepondeur::Bouton(boite, QStringLiteral("Annuler")), Qt::LeftButton);
      });
    for (int k = 0; k < 8; ++k)
      QTest::mouseDClick(Controle(QStringLiteral("valeurEA%1").arg(k)), Qt::LeftButton);
    QCOMPARE(repondeur.Donnees(), 8);
    for (int k = 0; k < 8; ++k)
      QCOMPARE(titres[k], QStringLiteral("Fonction de transformation EA%1").arg(k));
    repondeur.Ajoute([&](QWidget* boite) {
      auto* edition = boite->findChild<QLineEdit*>();
      edition->setText(QStringLiteral("10*x"));
      QTest::mouseClick(TRepondeur::Bouton(boite, QStringLiteral("OK")), Qt::LeftButton);
    });
    QTest::mouseDClick(fenetre->valeurEA2, Qt::LeftButton);
    QTRY_COMPARE(fenetre->valeurEA2->text(), QStringLiteral("    25.000"));

    // boutonfichiersClick active les fichiers ; valeurSAkChange écrit le fichier de la sortie k
    // à chaque frappe, et le tic envoie la valeur tapée.
    QTest::mouseClick(fenetre->boutonfichiers, Qt::LeftButton);
    QCOMPARE(fenetre->boutonfichiers->text(), QStringLiteral("fichiers actifs"));
    QCOMPARE(Fond(fenetre->boutonfichiers), kLime);
    fenetre->pagecontrol1->setCurrentWidget(fenetre->TabSA);
    for (int k = 0; k < 4; ++k) {
      auto* edition = static_cast<QLineEdit*>(Controle(kVoies[8 + k].valeur));
      edition->selectAll();
      QTest::keyClicks(edition, QStringLiteral("1%1").arg(k));
      QFile fichier(dossier.filePath(QStringLiteral("enregistreur.SA%1").arg(k)));
      QVERIFY(fichier.open(QIODevice::ReadOnly));
      QCOMPARE(fichier.readAll(), QStringLiteral("1%1\r\n").arg(k).toLatin1());
      QTRY_COMPARE(pilote.stdrsad(k), 10.0 + k);
    }
    QTRY_COMPARE(QFile(dossier.filePath(QStringLiteral("enregistreur.EA7"))).size(), qint64(12));

    // TabSAShow remet dans chaque édition la valeur relue, à huit décimales.
    fenetre->pagecontrol1->setCurrentWidget(fenetre->tabEA);
    fenetre->pagecontrol1->setCurrentWidget(fenetre->TabSA);
    for (int k = 0; k < 4; ++k)
      QCOMPARE(Texte(Controle(kVoies[8 + k].valeur)), QStringLiteral("1%1.00000000").arg(k));

    QTest::mouseClick(fenetre->boutonfichiers, Qt::LeftButton);
    QCOMPARE(fenetre->boutonfichiers->text(), QStringLiteral("fichiers inactifs"));
    QCOMPARE(Fond(fenetre->boutonfichiers), QApplication::palette().color(QPalette::Button));
  }
};

QTEST_MAIN(TestChargement)
#include "fenetre_chargement.moc"
