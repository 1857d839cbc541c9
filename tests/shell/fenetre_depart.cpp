// La vraie fenêtre au démarrage, hors écran : contrôles, pages, aide, focus, minuterie.
#include <climits>
#include <memory>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "shell/TEtiquette.h"
#include "shell/TPanneauBouton.h"
#include "shell/Ulumo1.h"

namespace {

const QString kTitre =
    QStringLiteral("Lumo : Visualisation de l'état d'appareils de mesure et de commande");

// One expected row: object name, object name of the direct parent, "text" property in UTF-8, and
// enabled state at startup.
struct TControle {
  const char* nom;
  const char* parent;
  const char* texte;
  bool actif;
};

// Chaque contrôle à sa place, avec sa légende et son état de départ.
const TControle kControles[] = {
    {"choixpilote", "Form1", "choixpilote", true},
    {"reglages", "Form1", "reglages", false},
    {"boutonfichiers", "Form1", "fichiers inactifs", false},
    {"Label1", "Form1", "intervalle (ms)", true},
    {"valeurEA0", "tabEA", "valeurEA0", false},
    {"valeurEA1", "tabEA", "valeurEA1", false},
    {"valeurEA2", "tabEA", "valeurEA2", false},
    {"valeurEA3", "tabEA", "valeurEA3", false},
    {"valeurEA4", "tabEA", "valeurEA4", false},
    {"valeurEA5", "tabEA", "valeurEA5", false},
    {"valeurEA6", "tabEA", "valeurEA6", false},
    {"valeurEA7", "tabEA", "valeurEA7", false},
    {"labelEA0", "tabEA", "  ea0", false},
    {"Labelea1", "tabEA", " ea1", false},
    {"Labelea2", "tabEA", " ea2", false},
    {"Labelea3", "tabEA", " ea3", false},
    {"Labelea4", "tabEA", " ea4", false},
    {"Labelea5", "tabEA", " ea5", false},
    {"Labelea6", "tabEA", " ea6", false},
    {"Labelea7", "tabEA", " ea7", false},
    {"labelsa0", "TabSA", "labelsa0", false},
    {"labelsa1", "TabSA", "labelsa1", false},
    {"labelsa2", "TabSA", "labelsa2", false},
    {"Labelsa3", "TabSA", "labelsa3", false},
    {"valeurSA0", "TabSA", "valeurSA0", false},
    {"valeursA1", "TabSA", "valeurSA1", false},
    {"valeurSA2", "TabSA", "valeurSA2", false},
    {"valeurSA3", "TabSA", "valeurSA3", false},
    {"Labeleb0", "tabEB", "eb0", false},
    {"labeleb1", "tabEB", "eb1", false},
    {"labeleb2", "tabEB", "eb2", false},
    {"labeleb3", "tabEB", "eb3", false},
    {"labeleb4", "tabEB", "eb4", false},
    {"labeleb5", "tabEB", "eb5", false},
    {"labeleb6", "tabEB", "eb6", false},
    {"labeleb7", "tabEB", "eb7", false},
    {"boutonsb0", "tabSB", "(sb0)", false},
    {"boutonsb1", "tabSB", "(sb1)", false},
    {"boutonsb2", "tabSB", "(sb2)", false},
    {"boutonsb3", "tabSB", "(sb3)", false},
    {"boutonsb4", "tabSB", "(sb4)", false},
    {"boutonsb5", "tabSB", "(sb5)", false},
    {"boutonsb6", "tabSB", "(sb6)", false},
    {"boutonsb7", "tabSB", "(sb7)", false},
};

// Les lignes imposées de l'aide (numérotées depuis 1) ; les autres sont propres à Lumo.
const std::pair<int, const char*> kLignesAide[] = {
    {1, "Lumo :"},
    {2, ""},
    {3, "Visualisation de l'état d'appareils de mesures ou de commande"},
    {4, ""},
    {12, ""},
    {14, ""},
    {15, "Choisissez d'abord le pilote"},
    {16, "Si la DLL a une fonction de réglage \"calibration\", le bouton réglage est activé"},
    {17, "En cliquant sur \"fichiers inactifs\", on active la fonction de fichiers"},
    {18, "  les mesures sont enregistrées dans des fichiers du nom de la DLL"},
    {19,
     "Si vous voulez changer la fonction de transformation des entrées analogiques, "
     "double-cliquez sur la valeur"},
};

}  // namespace

// QtTest calls init before and cleanup after each test slot, so a test starts from a new window
// and may alter it freely.
class TestDepart : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> fenetre;

 private slots:
  void init() {
    fenetre = std::make_unique<TForm1>();
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
  }
  // Destroys the window here; otherwise the next init would build its window before the assignment
  // released the old one.
  void cleanup() { fenetre.reset(); }

  void fenetreUnique() {
    // The global Form1 must point to the window that init has just built.
    QCOMPARE(Form1, fenetre.get());
    QCOMPARE(fenetre->windowTitle(), kTitre);
    // Position and size include the frame: x 169, y 132, 641 wide, 385 high.
    QCOMPARE(fenetre->frameGeometry(), QRect(169, 132, 641, 385));
  }

  void controlesAuDepart() {
    for (const TControle& attendu : kControles) {
      const QString nom = QString::fromLatin1(attendu.nom);
      // findChild searches the whole tree and would find a control on the wrong page too; the
      // parent's name, compared below, settles its place.
      auto* controle = fenetre->findChild<QWidget*>(nom);
      // Must come before the pointer is used; the message names the row at fault.
      QVERIFY2(controle != nullptr, attendu.nom);
      QCOMPARE(controle->parentWidget()->objectName(), QString::fromLatin1(attendu.parent));
      // Reading "text" as a property serves labels, edits and buttons alike, without knowing their
      // class.
      QCOMPARE(controle->property("text").toString(), QString::fromUtf8(attendu.texte));
      // isEnabled is also false when an ancestor is disabled, so a row expected active proves its
      // parents active as well.
      QVERIFY2(controle->isEnabled() == attendu.actif, attendu.nom);
    }
    // Les membres portent les noms de la fenêtre, casse irrégulière comprise.
    QCOMPARE(fenetre->valeursA1->objectName(), QStringLiteral("valeursA1"));
    QCOMPARE(fenetre->Labelsa3->objectName(), QStringLiteral("Labelsa3"));
    QCOMPARE(fenetre->Labeleb0->objectName(), QStringLiteral("Labeleb0"));
    QCOMPARE(fenetre->labelEA0->objectName(), QStringLiteral("labelEA0"));
    QCOMPARE(fenetre->Labelea1->objectName(), QStringLiteral("Labelea1"));
    QCOMPARE(fenetre->SpinEdit1->value(), 100);
    // The bounds span the whole int range, so the box itself accepts zero and negative values.
    QCOMPARE(fenetre->SpinEdit1->minimum(), INT_MIN);
    QCOMPARE(fenetre->SpinEdit1->maximum(), INT_MAX);
    QVERIFY(fenetre->SpinEdit1->isEnabled());
  }

  void pagesDansLOrdre() {
    const QStringList noms = {"tabEA", "TabSA", "tabEB", "tabSB", "Aide"};
    const QStringList onglets = {"Entrées analogiques", "Sorties analogiques", "Entrées binaires",
                                 "sorties binaires", "Aide"};
    QCOMPARE(fenetre->pagecontrol1->count(), 5);
    for (int n = 0; n < 5; ++n) {
      QCOMPARE(fenetre->pagecontrol1->widget(n)->objectName(), noms[n]);
      QCOMPARE(fenetre->pagecontrol1->tabText(n), onglets[n]);
    }
    // The help page is last in order, index 4, yet it is the one shown at startup.
    QCOMPARE(fenetre->pagecontrol1->currentWidget(), fenetre->Aide);
    QVERIFY(fenetre->Aide->isVisible());
    // Les cinq onglets se voient en entier, sans flèches de défilement.
    const QTabBar* barre = fenetre->pagecontrol1->tabBar();
    // Both checks are needed: the bar must fit in the tab widget, and each tab must lie wholly
    // inside the bar.
    QVERIFY(barre->width() <= fenetre->pagecontrol1->width());
    for (int n = 0; n < 5; ++n) QVERIFY(barre->rect().contains(barre->tabRect(n)));
  }

  // Lines are separated by a carriage return alone: 19 lines mean 18 separators. One more at the
  // end would make split return a twentieth, empty entry.
  void aideDeDixNeufLignes() {
    const QString texte = fenetre->Label2->text();
    QVERIFY(!texte.contains(QLatin1Char('\n')));
    QVERIFY(!texte.endsWith(QLatin1Char('\r')));
    const QStringList lignes = texte.split(QLatin1Char('\r'));
    QCOMPARE(lignes.size(), 19);
    for (const auto& [numero, ligne] : kLignesAide)
      QCOMPARE(lignes[numero - 1], QString::fromUtf8(ligne));
    // These eight lines and the eleven of kLignesAide make up the nineteen; here the wording is
    // free but may not be empty.
    for (int numero : {5, 6, 7, 8, 9, 10, 11, 13}) QVERIFY(!lignes[numero - 1].isEmpty());
    QCOMPARE(lignes[8], QStringLiteral("Contact :"));
    QVERIFY(lignes[9].contains(QLatin1Char('@')));
    QVERIFY(lignes[10].startsWith(QStringLiteral("ou ")) && lignes[10].contains(QLatin1Char('@')));
    QVERIFY(lignes[12].contains(QStringLiteral("simulateur.so")));

    // Chaque retour chariot commence une ligne à l'écran : l'étiquette, taillée sur son texte,
    // a la hauteur de dix-neuf lignes et la largeur de la plus longue.
    QCOMPARE(fenetre->Label2->pos(), QPoint(0, 0));
    // Measured with the label's own font, so the bounds follow whatever font the platform
    // supplies.
    const QFontMetrics mesure(fenetre->Label2->font());
    QVERIFY(fenetre->Label2->height() >= 19 * mesure.height());
    int largeur = 0;
    for (const QString& ligne : lignes)
      largeur = std::max(largeur, mesure.horizontalAdvance(ligne));
    // The margin is under two average characters beyond the longest line; text laid out as a
    // single line would be far wider.
    QVERIFY(fenetre->Label2->width() < largeur + 2 * mesure.averageCharWidth());
  }

  // L'aide est refaite à chaque retour sur la page, ni doublée ni gardée.
  void aideRefaiteAuRetour() {
    // The help page is already open at startup, so this is the text as first built.
    const QString premiere = fenetre->Label2->text();
    QTabBar* onglets = fenetre->pagecontrol1->tabBar();
    for (int page : {0, 2}) {
      // Clicks the tab itself, as a user would, rather than setting the index by code.
      QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(page).center());
      QCOMPARE(fenetre->pagecontrol1->currentIndex(), page);
      // Overwrites the help so that the final comparison passes only if coming back to the page
      // writes it again.
      fenetre->Label2->FixeLegende(QStringLiteral("Label2"));
      QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(4).center());
      QCOMPARE(fenetre->pagecontrol1->currentWidget(), fenetre->Aide);
      QCOMPARE(fenetre->Label2->text(), premiere);
    }
  }

  void focusSurChoixpilote() {
    fenetre->activateWindow();
    // focusWidget belongs to the active window, so activation must be complete before it is read.
    QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
    QCOMPARE(QApplication::focusWidget(), fenetre->choixpilote);
  }

  // Timer1 tourne à 200 ms dès la création ; SpinEdit1 ne la change pas, SpinEdit1Change si.
  void minuterieSansLienAvecSpinEdit1() {
    QVERIFY(fenetre->Timer1->isActive());
    QCOMPARE(fenetre->Timer1->interval(), 200);
    // With the content selected, typing "0" replaces "50" and gives 0; without the selection the
    // digit would be added to it. Enter then commits the value.
    fenetre->SpinEdit1->setValue(50);
    fenetre->SpinEdit1->selectAll();
    QTest::keyClicks(fenetre->SpinEdit1, QStringLiteral("0"));
    QTest::keyClick(fenetre->SpinEdit1, Qt::Key_Enter);
    QCOMPARE(fenetre->SpinEdit1->value(), 0);
    // Lets the event loop run, so that a delayed effect on the timer would show before the
    // interval is read again.
    QTest::qWait(50);
    QCOMPARE(fenetre->Timer1->interval(), 200);
    QVERIFY(fenetre->Timer1->isActive());

    fenetre->SpinEdit1->setValue(350);
    // Called directly, the method carries the box's value over to the timer: 350 gives an interval
    // of 350 ms.
    fenetre->SpinEdit1Change();
    QCOMPARE(fenetre->Timer1->interval(), 350);
  }

  void minuterieDesLaCreation() {
    // Frees the window made by init first, so that cachee is the only one. cleanup then resets an
    // empty pointer, which does nothing.
    fenetre.reset();
    // Never shown: an active timer here proves that construction starts it, not display.
    const TForm1 cachee;
    QVERIFY(!cachee.isVisible());
    QVERIFY(cachee.Timer1->isActive());
    QCOMPARE(cachee.Timer1->interval(), 200);
  }

  void minuterieTicteDansLaBoucle() {
    QSignalSpy tics(fenetre->Timer1, &QTimer::timeout);
    // Returns at the first tick; 1000 ms leaves room for about five periods of 200 ms on a slow
    // machine.
    QVERIFY(tics.wait(1000));
  }
};

// Supplies main with a QApplication, which widgets need. The moc include follows because the
// Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestDepart)
#include "fenetre_depart.moc"
