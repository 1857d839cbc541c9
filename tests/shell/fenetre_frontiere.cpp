// La vraie fenêtre vue de la logique (IFenetre), hors écran : chaque voie sur ses contrôles,
// événements des contrôles actifs seulement, dialogues modaux répondus par l'essai.
#include <memory>
#include <optional>

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "Repondeur.h"
#include "TableVoies.h"
#include "shell/TEtiquette.h"
#include "shell/TPanneauBouton.h"
#include "shell/Ulumo1.h"
#include "support/Pilotes.h"

using common::TCouleur;
using common::TGenre;

namespace {

// Exercises the real window through the calls the logic makes on it and through simulated mouse
// and keyboard input. Each test gets a new window from init(). A modal call returns only once its
// box is closed, so a test first queues its answers in a TRepondeur, makes the call, then checks
// what the answer captured by reference. Cliche() and Differences() record the channel controls
// before and after an action to show that nothing else moved.
const QColor kLime(0, 255, 0);

// Textes et états de tous les contrôles des voies, pour voir ce qu'un appel a changé.
struct TCliche {
  // Both maps are keyed by control name and filled together, so they hold the same keys.
  QMap<QString, QString> textes;
  QMap<QString, bool> actifs;
};

TCliche Cliche(const TForm1& fenetre) {
  TCliche cliche;
  for (const TVoie& voie : kVoies)
    for (const char* nom : {voie.nom, voie.valeur}) {
      // Each name in kVoies must belong to an existing control, since the pointer is used
      // directly.
      const auto* controle = fenetre.findChild<QWidget*>(QString::fromLatin1(nom));
      // Reading the Qt property avoids a cast for each kind of control. A widget without a "text"
      // property would yield an empty string.
      cliche.textes[nom] = controle->property("text").toString();
      cliche.actifs[nom] = controle->isEnabled();
    }
  return cliche;
}

// Walks the keys of the first snapshot only, which is enough because both come from the same
// table. A control whose text and state both changed is listed once, and the names come out in key
// order.
QStringList Differences(const TCliche& avant, const TCliche& apres) {
  QStringList noms;
  for (auto it = avant.textes.cbegin(); it != avant.textes.cend(); ++it)
    if (apres.textes[it.key()] != it.value() || apres.actifs[it.key()] != avant.actifs[it.key()])
      noms << it.key();
  return noms;
}

// Reads the Window role, the one a plain widget paints itself with when autoFillBackground is on.
QColor Fond(const QWidget* controle) { return controle->palette().color(QPalette::Window); }

}  // namespace

class TestFrontiere : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> fenetre;

  QWidget* Controle(const char* nom) const {
    return fenetre->findChild<QWidget*>(QString::fromLatin1(nom));
  }

 private slots:
  // Qt Test runs this before each test function, and before each row of a data-driven one. Tests
  // can therefore rely on the initial state, such as inactive edits, whatever an earlier test did.
  void init() {
    fenetre = std::make_unique<TForm1>();
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
  }
  void cleanup() { fenetre.reset(); }

  // Nommer, activer, hors des places, textes posés, colonne et titre : le contrat commun
  // (fenetre_contrat).

  void couleursDesEntreesEtSortiesBinaires() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (const char* nom : {"labeleb3", "boutonsb5"}) {
      QWidget* controle = Controle(nom);
      // Without automatic filling, the palette could hold the right colour while nothing showed on
      // screen.
      QVERIFY(controle->autoFillBackground());
      QCOMPARE(Fond(controle), face);
    }
    fenetre->ColoreVoie(TGenre::EB, 3, TCouleur::Lime);
    fenetre->ColoreVoie(TGenre::SB, 5, TCouleur::Lime);
    QCOMPARE(Fond(Controle("labeleb3")), kLime);
    QCOMPARE(Fond(Controle("boutonsb5")), kLime);
    // The neighbouring channel must keep its colour: only the place named in the call changes.
    QCOMPARE(Fond(Controle("labeleb2")), face);
    fenetre->ColoreVoie(TGenre::EB, 3, TCouleur::FaceBouton);
    QCOMPARE(Fond(Controle("labeleb3")), face);
    // Les voies analogiques n'ont pas de couleur d'état.
    fenetre->ColoreVoie(TGenre::EA, 3, TCouleur::Lime);
    // The value still has the background of its tab, so the call above was ignored for an analogue
    // channel.
    QCOMPARE(Fond(Controle("valeurEA3")), Fond(fenetre->tabEA));
  }

  // Un clic sur « reglages » actif ne fait rien : ni boîte, ni changement.
  void clicSurReglagesSansEffet() {
    fenetre->FixeTitre("Interface « Banc 2 » de mesure");
    // The control must be active for the click to mean anything: Qt delivers no mouse events to a
    // disabled widget.
    fenetre->ActiveReglages(true);
    const TCliche avant = Cliche(*fenetre);
    QTest::mouseClick(fenetre->reglages, Qt::LeftButton);
    // Leaves time for a box or a change triggered through a queued event or a short timer to
    // appear before the checks.
    QTest::qWait(50);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(Differences(avant, Cliche(*fenetre)), QStringList());
    QCOMPARE(fenetre->windowTitle(), QStringLiteral("Interface « Banc 2 » de mesure"));
  }

  // La valeur affichée retaille son étiquette.
  void valeurAnalogiqueAffichee() {
    fenetre->AfficheValeurEA(6, "1234567890.123");
    QCOMPARE(fenetre->valeurEA6->text(), QStringLiteral("1234567890.123"));
    // 256 is half of the 512-pixel page at the starting size; the label takes the larger of that
    // and its text's width.
    QCOMPARE(fenetre->valeurEA6->size(), fenetre->valeurEA6->sizeHint().expandedTo({256, 0}));
    // Ensures the text is really wider than its place; if it were not, the previous line would
    // pass without any growth.
    QVERIFY(fenetre->valeurEA6->width() > 256);
  }

  // Un texte différent lève le changement, comme une frappe ; le même texte ne lève rien.
  void texteDesSortiesAnalogiques() {
    // textChanged is also emitted for changes made by code, unlike textEdited, so the spy counts
    // both FixeTexteSA() and typing.
    QSignalSpy changements(fenetre->valeurSA2, &QLineEdit::textChanged);
    fenetre->FixeTexteSA(2, "   1.50000");
    QCOMPARE(changements.count(), 1);
    QCOMPARE(fenetre->TexteSA(2), std::string("   1.50000"));
    fenetre->FixeTexteSA(2, "   1.50000");
    QCOMPARE(changements.count(), 1);
    // A non-ASCII letter checks the conversion in both directions between std::string and QString;
    // the string must come back identical.
    fenetre->FixeTexteSA(2, "é");
    QCOMPARE(changements.count(), 2);
    QCOMPARE(fenetre->TexteSA(2), std::string("é"));
    // Les textes mis dans une édition inactive comptent aussi ; la frappe, non.
    QVERIFY(!fenetre->valeurSA2->isEnabled());
    QTest::keyClicks(fenetre->valeurSA2, QStringLiteral("7"));
    QCOMPARE(changements.count(), 2);
    fenetre->ActiveVoie(TGenre::SA, 2, true);
    // The edit still holds "é", so clearing it counts as one change. On an empty edit, clear()
    // would emit nothing and the count would stay at 2.
    fenetre->valeurSA2->clear();
    QCOMPARE(changements.count(), 3);
    QTest::keyClicks(fenetre->valeurSA2, QStringLiteral("12"));
    // Each typed character is one change: 3 + 2 = 5.
    QCOMPARE(changements.count(), 5);
    QCOMPARE(fenetre->TexteSA(2), std::string("12"));
  }

  // Un contrôle inactif ne lève aucun événement de l'utilisateur.
  void evenementsDesControlesActifsSeulement() {
    // Le double clic d'une valeur active ouvre la saisie de sa transformation.
    auto* etiquette = static_cast<TEtiquette*>(Controle("valeurEA4"));
    // The spy sits on the label's own signal, so it tells a double click that was never raised
    // from one raised without effect.
    QSignalSpy doubles(etiquette, &TEtiquette::doubleClic);
    QTest::mouseDClick(etiquette, Qt::LeftButton);
    QCOMPARE(doubles.count(), 0);
    // L'entrée 4 existe quand un pilote la nomme : le simulateur, chargé.
    {
      TRepondeur confirmation;
      // Loading ends with a confirmation box that must be answered, or the call below would stay
      // blocked. The enclosing block ends this responder before the next one is created.
      confirmation.Ajoute([](QWidget* boite) {
        QTest::mouseClick(TRepondeur::Bouton(boite, QStringLiteral("&Oui")), Qt::LeftButton);
      });
      fenetre->Programme().ChargeAuDepart(support::CheminPilote("simulateur"));
      QCOMPARE(confirmation.Donnees(), 1);
    }
    fenetre->ActiveBoutonFichiers(false);  // pour l'essai des clics plus bas
    TRepondeur repondeur;
    QStringList titres;
    // One dialogue is expected but two answers are queued: if the right button opened a second
    // one, its title would be recorded too and the comparison of the titles would fail.
    for (int n = 0; n < 2; ++n)
      repondeur.Ajoute([&](QWidget* boite) { titres << boite->windowTitle(); });
    QTest::mouseDClick(etiquette, Qt::LeftButton);
    QCOMPARE(doubles.count(), 1);
    // The right button raises no double click: the count stays at 1.
    QTest::mouseDClick(etiquette, Qt::RightButton);
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(titres, QStringList{QStringLiteral("Fonction de transformation EA4")});

    for (const char* nom : {"boutonsb6", "boutonfichiers"}) {
      // The cast is unchecked, so a name added to this list must designate a TPanneauBouton.
      auto* panneau = static_cast<TPanneauBouton*>(Controle(nom));
      QSignalSpy clics(panneau, &TPanneauBouton::clic);
      QTest::mouseClick(panneau, Qt::LeftButton);
      QCOMPARE(clics.count(), 0);
      // Enables the panel directly, so that the same click is tried in both states and only
      // activation explains the difference.
      panneau->setEnabled(true);
      QTest::mouseClick(panneau, Qt::LeftButton);
      QCOMPARE(clics.count(), 1);
      // Relâché hors du panneau : pas de clic.
      QTest::mousePress(panneau, Qt::LeftButton);
      // The point is relative to the panel, so (-5, -5) lies above and to the left of it.
      QTest::mouseRelease(panneau, Qt::LeftButton, {}, QPoint(-5, -5));
      QCOMPARE(clics.count(), 1);
    }
  }

  void confirmation() {
    TRepondeur repondeur;
    TMessageVu vu;
    repondeur.Ajoute([&](QWidget* boite) {
      // If another kind of window came up, vu would remain unfilled and the comparisons below
      // would fail.
      if (!vu.Lit(boite)) return;
      QTest::mouseClick(TRepondeur::Bouton(boite, QStringLiteral("&Oui")), Qt::LeftButton);
    });
    fenetre->Confirme("chargement du pilote terminé");
    // Checks that the box was really answered, and exactly once, before its contents are compared.
    QCOMPARE(repondeur.Donnees(), 1);
    QCOMPARE(vu.titre, QStringLiteral("Confirmation"));
    QCOMPARE(vu.texte, QStringLiteral("chargement du pilote terminé"));
    QCOMPARE(vu.icone, QMessageBox::Question);
    QCOMPARE(vu.boutons, QStringList{QStringLiteral("&Oui")});
  }

  void erreurEtArretFatal_data() {
    QTest::addColumn<bool>("fatal");
    QTest::newRow("erreur de fichier") << false;
    QTest::newRow("arrêt fatal") << true;
  }
  void erreurEtArretFatal() {
    QFETCH(bool, fatal);
    TRepondeur repondeur;
    TMessageVu vu;
    repondeur.Ajoute([&](QWidget* boite) {
      // Clicks the first button without naming it, since the label is not part of what the error
      // case checks. That case verifies below that there is only one button, so the first is the
      // only choice.
      if (vu.Lit(boite)) qobject_cast<QMessageBox*>(boite)->buttons().first()->click();
    });
    if (fatal) {
      // Called on the class, without a window object, unlike MontreErreur().
      TForm1::PresenteFatal("Erreur fatale 3: 'division réelle par zéro'détectée dans Evalue1");
      QCOMPARE(vu.titre, QStringLiteral("Information"));
      QCOMPARE(vu.texte,
               QStringLiteral("Erreur fatale 3: 'division réelle par zéro'détectée dans Evalue1"));
      QCOMPARE(vu.icone, QMessageBox::Information);
      QCOMPARE(vu.boutons, QStringList{QStringLiteral("&Oui")});
    } else {
      fenetre->MontreErreur("Saisie numérique incorrecte.");
      QCOMPARE(vu.titre, QStringLiteral("Lumo"));
      QCOMPARE(vu.texte, QStringLiteral("Saisie numérique incorrecte."));
      QCOMPARE(vu.icone, QMessageBox::Critical);
      QCOMPARE(vu.boutons.size(), 1);
    }
    QCOMPARE(repondeur.Donnees(), 1);
  }

  void saisie_data() {
    QTest::addColumn<bool>("accepte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("OK") << true << QStringLiteral("2*sqrt(x)");
    // Cancelling gives back the proposed text "x", not an empty string and not what was typed.
    QTest::newRow("Annuler") << false << QStringLiteral("x");
  }
  void saisie() {
    QFETCH(bool, accepte);
    QFETCH(QString, attendu);
    TRepondeur repondeur;
    QString titre, invite, propose;
    QStringList boutons;
    repondeur.Ajoute([&](QWidget* boite) {
      auto* dialogue = qobject_cast<QInputDialog*>(boite);
      if (dialogue == nullptr) return;
      titre = dialogue->windowTitle();
      invite = dialogue->labelText();
      propose = dialogue->textValue();
      for (QAbstractButton* bouton : dialogue->findChildren<QAbstractButton*>())
        boutons << bouton->text();
      auto* edition = dialogue->findChild<QLineEdit*>();
      // Selecting everything makes the typing replace the proposed "x" instead of being added to
      // it.
      edition->selectAll();
      QTest::keyClicks(edition, QStringLiteral("2*sqrt(x)"));
      // The new text is typed before either button is clicked, so the cancelled row shows that
      // typed text is dropped.
      QTest::mouseClick(TRepondeur::Bouton(boite, accepte ? "OK" : "Annuler"), Qt::LeftButton);
    });
    const std::string rendu =
        fenetre->DemandeTexte("Fonction de transformation EA3", "entrez la nouvelle valeur", "x");
    QCOMPARE(repondeur.Donnees(), 1);
    QCOMPARE(QString::fromStdString(rendu), attendu);
    QCOMPARE(titre, QStringLiteral("Fonction de transformation EA3"));
    QCOMPARE(invite, QStringLiteral("entrez la nouvelle valeur"));
    QCOMPARE(propose, QStringLiteral("x"));
    // The order in which findChildren() returns the buttons does not matter to this test, so the
    // labels are sorted before the comparison.
    boutons.sort();
    QCOMPARE(boutons, (QStringList{"Annuler", "OK"}));
  }

  // Le dialogue d'ouverture part du dossier courant, propose le nom gardé, rend le chemin
  // choisi, ou rien quand on l'annule.
  void dialogueOuvrir_data() {
    // In these columns a leading "@" marks a path to complete with the temporary folder, whose
    // name is only known at run time.
    QTest::addColumn<QString>("propose");  // relatif au dossier temporaire, vide : aucun
    QTest::addColumn<QString>("caseNom");  // ce que montre la case du nom
    QTest::addColumn<QString>("choisi");   // tapé puis Ouvrir ; vide : Annuler
    QTest::newRow("premier, annulé") << ""
                                     << ""
                                     << "";
    QTest::newRow("gardé dans le dossier courant") << "capteur.so"
                                                   << "capteur.so"
                                                   << "capteur.so";
    // A kept file outside the current folder is shown with its full path in the name box, whereas
    // one inside it, as in the previous row, shows its bare name.
    QTest::newRow("gardé ailleurs, annulé") << "ailleurs/autre.so"
                                            << "@ailleurs/autre.so"
                                            << "";
    QTest::newRow("chemin complet tapé") << ""
                                         << ""
                                         << "@ailleurs/autre.so";
  }
  void dialogueOuvrir() {
    QFETCH(QString, propose);
    QFETCH(QString, caseNom);
    QFETCH(QString, choisi);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    QDir(dossier.path()).mkdir(QStringLiteral("ailleurs"));
    for (const char* fichier : {"capteur.so", "ailleurs/autre.so", "notes.txt"}) {
      QFile f(dossier.filePath(QString::fromLatin1(fichier)));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The current folder belongs to the whole process, so it is saved here to be put back after
    // the dialogue.
    const QString precedent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dossier.path()));
    // Completes marked names and leaves the others alone: "@ailleurs/autre.so" becomes the
    // temporary folder's path followed by "/ailleurs/autre.so", while "capteur.so" stays as it is.
    auto complet = [&](QString nom) {
      if (nom.startsWith(QLatin1Char('@'))) return dossier.filePath(nom.mid(1));
      return nom;
    };

    TRepondeur repondeur;
    QString titre, dossierMontre, caseMontree;
    QStringList filtres;
    // Starts at the failing value, so that the check below can succeed only if the answer really
    // examined a file dialogue.
    bool natif = true;
    repondeur.Ajoute([&](QWidget* boite) {
      auto* dialogue = qobject_cast<QFileDialog*>(boite);
      if (dialogue == nullptr) return;
      titre = dialogue->windowTitle();
      dossierMontre = dialogue->directory().absolutePath();
      filtres = dialogue->nameFilters();
      natif = !dialogue->testOption(QFileDialog::DontUseNativeDialog);
      // This edit can be reached by name only in Qt's own dialogue; a native one would not expose
      // such child widgets.
      auto* edition = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      caseMontree = edition->text();
      if (choisi.isEmpty()) {
        dialogue->reject();
      } else {
        edition->setText(complet(choisi));
        QTest::mouseClick(TRepondeur::Bouton(boite, QStringLiteral("&Ouvrir")), Qt::LeftButton);
      }
    });
    // A proposed name is marked so that complet() makes it a full path; an empty one stays empty
    // and stands for no kept file.
    const std::optional<std::string> rendu = fenetre->DialogueOuvrir(
        complet(propose.isEmpty() ? propose : QLatin1Char('@') + propose).toStdString());
    // Restored before the comparisons, because a failing QCOMPARE leaves the function at once and
    // the next row would start in a temporary folder already deleted.
    QDir::setCurrent(precedent);

    QCOMPARE(repondeur.Donnees(), 1);
    QCOMPARE(titre, QStringLiteral("Ouvrir"));
    // The folder shown is the current one in all rows, even when the kept file lies in "ailleurs".
    QCOMPARE(dossierMontre, QDir(dossier.path()).absolutePath());
    QCOMPARE(filtres, QStringList{QStringLiteral("librairies de mesure (*.so)")});
    QVERIFY(!natif);
    QCOMPARE(caseMontree, complet(caseNom));
    if (choisi.isEmpty()) {
      // Cancelling returns no value at all, even when a kept name had been proposed.
      QVERIFY(!rendu.has_value());
    } else {
      QVERIFY(rendu.has_value());
      // The result is a full path even when a bare name was typed: "capteur.so" comes back with
      // the temporary folder in front.
      QCOMPARE(QString::fromStdString(*rendu),
               dossier.filePath(choisi.startsWith('@') ? choisi.mid(1) : choisi));
    }
  }
};

// The generated main() creates the QApplication that the windows and the palette lookup depend on,
// then runs the private slots in order of declaration.
QTEST_MAIN(TestFrontiere)
#include "fenetre_frontiere.moc"
