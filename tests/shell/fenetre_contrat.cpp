// La vraie fenêtre Qt, hors écran, tient le contrat commun des fenêtres (support/ContratFenetre).
#include <memory>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "fenetre/Description.h"
#include "shell/TPanneauBouton.h"
#include "shell/Ulumo1.h"
#include "support/ContratFenetre.h"

using common::TGenre;

namespace {

// Reads names, values, colours and states back from the widgets themselves, found by object name,
// whereas Active asks the window through VoieActive.
class TemoinQt : public support::TTemoinFenetre {
 public:
  // Keeps a reference, so the window must outlive the witness.
  explicit TemoinQt(TForm1& fenetre) : fenetre_(fenetre) {
    // The lambdas hold this and stay connected as long as the edits exist: the witness must still
    // be there whenever their text changes.
    for (int k = 0; k < 4; ++k)
      QObject::connect(Edition(k), &QLineEdit::textChanged, [this, k](const QString& texte) {
        // Typing "12" over the selected text of edit 0 records "0:1" then "0:12", one entry per
        // keystroke.
        changements_.push_back(std::to_string(k) + ":" + texte.toStdString());
      });
  }
  monitor::IFenetre& Fenetre() override { return fenetre_; }
  bool Active(TGenre genre, int i) const override { return fenetre_.VoieActive(genre, i); }
  bool NomActif(TGenre genre, int i) const override {
    return Controle(fenetre::ControleNom(genre, i))->isEnabled();
  }
  std::string Nom(TGenre genre, int i) const override { return Texte(fenetre::ControleNom(genre, i)); }
  std::string Valeur(TGenre genre, int i) const override {
    return Texte(fenetre::ControleValeur(genre, i));
  }
  common::TCouleur Couleur(TGenre genre, int i) const override {
    return Couleur(Controle(fenetre::ControleValeur(genre, i)));
  }
  std::string Titre() const override { return fenetre_.windowTitle().toStdString(); }
  bool ReglagesActif() const override { return fenetre_.reglages->isEnabled(); }
  bool FichiersActif() const override { return fenetre_.boutonfichiers->isEnabled(); }
  std::string LegendeFichiers() const override {
    return fenetre_.boutonfichiers->property("text").toString().toStdString();
  }
  common::TCouleur CouleurFichiers() const override { return Couleur(fenetre_.boutonfichiers); }
  // Selecting first makes the first key replace the old text instead of adding to it.
  void Tape(int k, const std::string& texte) override {
    QLineEdit* edition = Edition(k);
    if (edition->isEnabled()) edition->selectAll();
    QTest::keyClicks(edition, QString::fromStdString(texte));  // ignorée par une édition inactive
  }
  // Hands over the list and leaves it empty, so a call reports only the changes since the previous
  // one.
  std::vector<std::string> Changements() override { return std::exchange(changements_, {}); }

 private:
  // Reads the palette, not the pixels; a background other than pure lime counts as FaceBouton.
  static common::TCouleur Couleur(const QWidget* controle) {
    const QColor fond = controle->palette().color(QPalette::Window);
    return fond == QColor(0, 255, 0) ? common::TCouleur::Lime : common::TCouleur::FaceBouton;
  }
  // The length is passed along, so the name need not end with a null. Callers use the result
  // untested: the described control must exist.
  QWidget* Controle(const fenetre::TControle* c) const {
    return fenetre_.findChild<QWidget*>(QString::fromLatin1(c->nom.data(), static_cast<int>(c->nom.size())));
  }
  std::string Texte(const fenetre::TControle* c) const {
    return Controle(c)->property("text").toString().toStdString();
  }
  // Unchecked cast: the SA value controls have to be QLineEdit.
  QLineEdit* Edition(int k) const {
    return static_cast<QLineEdit*>(Controle(fenetre::ControleValeur(TGenre::SA, k)));
  }

  TForm1& fenetre_;
  std::vector<std::string> changements_;
};

}  // namespace

class TestContrat : public QObject {
  Q_OBJECT

 private slots:
  void tientLeContratDesFenetres() {
    TForm1 fenetre;
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    TemoinQt temoin(fenetre);
    // An empty list of faults means the contract is kept.
    const std::vector<std::string> fautes = support::FautesDuContrat(temoin);
    QStringList texte;
    for (const std::string& faute : fautes) texte << QString::fromStdString(faute);
    QCOMPARE(texte, QStringList());
  }
};

QTEST_MAIN(TestContrat)
#include "fenetre_contrat.moc"
