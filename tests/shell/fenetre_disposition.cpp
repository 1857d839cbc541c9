// Disposition proportionnelle de la vraie fenêtre, hors écran, à plusieurs tailles.
#include <algorithm>
#include <array>
#include <memory>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "shell/TEtiquette.h"
#include "shell/TPanneauBouton.h"
#include "shell/Ulumo1.h"

using common::TGenre;

namespace {

// Drives the real window to several outer sizes and compares the geometry and fonts of its
// controls with expected numbers. The tests share one window, built in initTestCase(), so each one
// begins by resizing it, except the first data row, which measures the window as it was built.
// Redimensionne() sets the outer size; Controle() then finds the controls by name, and
// TailleEtiquette() gives the size expected of a label whose text may need more room than its
// place offers.
template <class T>
T* Controle(TForm1& fenetre, const QString& nom) {
  T* controle = fenetre.findChild<T*>(nom);
  // Stops the whole program instead of failing one test: QVERIFY expands to a bare return, which a
  // function returning a pointer cannot contain.
  if (controle == nullptr) qFatal("contrôle absent : %s", qPrintable(nom));
  return controle;
}

QString Nom(const char* racine, int k) { return QString::fromLatin1(racine) + QString::number(k); }

// Entry k is the control of row k. findChild() compares names case-sensitively, so the mixed
// capitals here must match the object names exactly.
const char* const kNomsEA[] = {"labelEA0", "Labelea1", "Labelea2", "Labelea3",
                               "Labelea4", "Labelea5", "Labelea6", "Labelea7"};
const char* const kNomsSA[] = {"labelsa0", "labelsa1", "labelsa2", "Labelsa3"};
const char* const kEditionsSA[] = {"valeurSA0", "valeursA1", "valeurSA2", "valeurSA3"};
const char* const kEtiquettesEB[] = {"Labeleb0", "labeleb1", "labeleb2", "labeleb3",
                                     "labeleb4", "labeleb5", "labeleb6", "labeleb7"};

// Une étiquette garde la largeur (et la hauteur) que la disposition lui demande, et grandit
// au-delà quand son texte le demande.
QSize TailleEtiquette(const QWidget* etiquette, int largeur, int hauteur = 0) {
  return etiquette->sizeHint().expandedTo(QSize(largeur, hauteur));
}

}  // namespace

class TestDisposition : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> fenetre;

  // Takes the outer size, whereas resize() sets the interior, so the borders are subtracted first.
  // With borders of 8 × 30, asking for 641 × 385 would resize the interior to 633 × 355.
  void Redimensionne(int W, int H) {
    // Taille extérieure voulue : l'intérieur perd les bordures de la plate-forme.
    const QSize bordures = fenetre->frameGeometry().size() - fenetre->size();
    fenetre->resize(QSize(W, H) - bordures);
    // Polls instead of comparing once, because the window system may apply the new size later,
    // through events.
    QTRY_COMPARE(fenetre->frameGeometry().size(), QSize(W, H));
  }

 private slots:
  void initTestCase() {
    fenetre = std::make_unique<TForm1>();
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
  }
  void cleanupTestCase() { fenetre.reset(); }

  // Les lignes s'enchaînent sur la même fenêtre : la dernière revient à la taille de départ.
  void disposition_data() {
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("PW");
    QTest::addColumn<int>("PH");
    QTest::addColumn<int>("largeurColonne");
    QTest::addColumn<int>("points");
    // Expected tops of the eight rows. They agree with k * PH / 9 rounded down: for PH = 357, row
    // 1 is at 39 and row 4 at 158. Multiplying before dividing matters, since 4 * 39 would give
    // 156.
    QTest::addColumn<QList<int>>("rangees");
    QTest::newRow("départ 641 × 385")
        << 641 << 385 << 512 << 357 << 118 << 28 << QList<int>{0, 39, 79, 119, 158, 198, 238, 277};
    QTest::newRow("800 × 600") << 800 << 600 << 640 << 572 << 150 << 35
                               << QList<int>{0, 63, 127, 190, 254, 317, 381, 444};
    QTest::newRow("retour à 641 × 385")
        << 641 << 385 << 512 << 357 << 118 << 28 << QList<int>{0, 39, 79, 119, 158, 198, 238, 277};
    // Sizes that do not divide evenly, to exercise the rounding: 723 * 4 / 5 gives 578, and 723 /
    // 5 - 10 gives 134.
    QTest::newRow("723 × 457") << 723 << 457 << 578 << 429 << 134 << 32
                               << QList<int>{0, 47, 95, 143, 190, 238, 286, 333};
  }

  void disposition() {
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, PW);
    QFETCH(int, PH);
    QFETCH(int, largeurColonne);
    QFETCH(int, points);
    QFETCH(QList<int>, rangees);
    // The starting row must find the window untouched, so that it checks the size the form gives
    // itself. The text compared here has to stay identical to the row's tag.
    if (QByteArray(QTest::currentDataTag()) != "départ 641 × 385") Redimensionne(W, H);
    QCOMPARE(fenetre->frameGeometry().size(), QSize(W, H));
    TForm1& f = *fenetre;

    QCOMPARE(f.pagecontrol1->geometry(), QRect(0, 0, PW, PH));
    QCOMPARE(f.choixpilote->geometry(), QRect(PW, 0, largeurColonne, 49));
    // Each panel of the column starts one pixel before the previous one ends: 0 + 49 is 49, yet
    // this one starts at 48.
    QCOMPARE(f.reglages->geometry(), QRect(PW, 48, largeurColonne, 49));
    QCOMPARE(f.boutonfichiers->geometry(), QRect(PW, 96, largeurColonne, 57));
    QCOMPARE(f.Label1->geometry(), QRect(QPoint(PW, 152), f.Label1->sizeHint()));
    QCOMPARE(f.SpinEdit1->geometry(), QRect(PW, 168, 65, 22));

    for (int k = 0; k < 8; ++k) {
      const int T = rangees[k];
      auto* valeur = Controle<TEtiquette>(f, Nom("valeurEA", k));
      QCOMPARE(valeur->geometry(), QRect(QPoint(10, T), TailleEtiquette(valeur, PW / 2)));
      auto* nom = Controle<TEtiquette>(f, kNomsEA[k]);
      QCOMPARE(nom->geometry(), QRect(QPoint(PW / 2, T), TailleEtiquette(nom, PW / 2 - 10)));
      auto* eb = Controle<TEtiquette>(f, kEtiquettesEB[k]);
      // Row 3 asks for a third of the page instead of half: 170 rather than 256 at the starting
      // size.
      const int largeurEB = k == 3 ? PW / 3 : PW / 2;
      QCOMPARE(eb->geometry(), QRect(QPoint(0, T), TailleEtiquette(eb, largeurEB, PH / 9)));
      auto* sb = Controle<TPanneauBouton>(f, Nom("boutonsb", k));
      QCOMPARE(sb->geometry(), QRect(0, T, PW / 2, PH / 9));
      // The casts give the braced list a single element type, without which the loop could not
      // deduce it.
      for (QWidget* controle : {static_cast<QWidget*>(valeur), static_cast<QWidget*>(nom),
                                static_cast<QWidget*>(eb), static_cast<QWidget*>(sb)})
        QCOMPARE(controle->font().pointSize(), points);

      // Les légendes de départ tiennent dans leur place : les largeurs sont celles demandées.
      QCOMPARE(valeur->width(), PW / 2);
      QCOMPARE(nom->width(), PW / 2 - 10);
      QCOMPARE(eb->width(), largeurEB);
    }
    for (int k = 0; k < 4; ++k) {
      const int T = rangees[k];
      auto* edition = Controle<QLineEdit>(f, kEditionsSA[k]);
      // An edit keeps the height its own font asks for; only its top and width follow the page.
      QCOMPARE(edition->geometry(), QRect(0, T, PW / 2, edition->sizeHint().height()));
      QCOMPARE(edition->font().pointSize(), points);
      auto* nom = Controle<TEtiquette>(f, kNomsSA[k]);
      QCOMPARE(nom->geometry(), QRect(QPoint(PW / 2, T), TailleEtiquette(nom, PW / 2 - 10)));
      QCOMPARE(nom->font().pointSize(), points);
    }
    // La page d'aide n'est pas touchée.
    QCOMPARE(f.Label2->pos(), QPoint(0, 0));
    // This font is sized in pixels, unlike the channel fonts, which are read in points. Qt returns
    // -1 for the unit that was not used.
    QCOMPARE(f.Label2->font().pixelSize(), 11);
  }

  // Un nom plus long que sa place élargit l'étiquette ; un nom court la rend à sa place.
  void etiquetteSuitSonTexte() {
    Redimensionne(641, 385);
    TForm1& f = *fenetre;
    const QString long_ = QStringLiteral("Température du four à l'entrée (°C)");
    f.NommeVoie(TGenre::EA, 3, long_.toStdString());
    // Proves that the text really exceeds its place of 512 / 2 - 10 = 246; otherwise the next
    // comparison would say nothing about widening.
    QVERIFY(f.Labelea3->width() > 246);
    QCOMPARE(f.Labelea3->size(), f.Labelea3->sizeHint());
    QCOMPARE(f.Labelea3->pos(), QPoint(256, 119));

    Redimensionne(800, 600);
    QCOMPARE(f.Labelea3->pos(), QPoint(320, 190));
    QCOMPARE(f.Labelea3->size(), f.Labelea3->sizeHint());
    QCOMPARE(f.Labelea3->font().pointSize(), 35);

    f.NommeVoie(TGenre::EA, 3, "T");
    // The short name takes effect at once, with no resize in between: 640 / 2 - 10 = 310.
    QCOMPARE(f.Labelea3->width(), 310);
    Redimensionne(641, 385);
    QCOMPARE(f.Labelea3->geometry(), QRect(QPoint(256, 119), TailleEtiquette(f.Labelea3, 246)));
    QCOMPARE(f.Labelea3->width(), 246);
  }

  // Aucune taille minimale : une toute petite fenêtre garde une police d'au moins un point.
  void toutePetiteFenetre() {
    Redimensionne(40, 30);
    TForm1& f = *fenetre;
    // 40 * 4 / 5 = 32 and 30 - 28 = 2.
    QCOMPARE(f.pagecontrol1->geometry(), QRect(0, 0, 32, 2));
    // 40 / 5 - 10 would be -2; the expected width stops at 0.
    QCOMPARE(f.choixpilote->geometry(), QRect(32, 0, 0, 49));
    // Row 7 of a page 2 pixels high: 7 * 2 / 9 = 1 for the top and 2 / 9 = 0 for the height.
    QCOMPARE(f.boutonsb7->geometry(), QRect(0, 1, 16, 0));
    QCOMPARE(f.valeurEA0->font().pointSize(), 1);
    // Coming back from a nearly empty page must restore the exact starting numbers, so sizes
    // cannot be derived from the previous, already rounded ones.
    Redimensionne(641, 385);
    QCOMPARE(f.pagecontrol1->geometry(), QRect(0, 0, 512, 357));
    QCOMPARE(f.valeurEA0->font().pointSize(), 28);
  }
};

// Supplies a main() that creates the QApplication before any widget. The .moc include below is
// needed because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestDisposition)
#include "fenetre_disposition.moc"
