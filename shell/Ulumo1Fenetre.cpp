// TForm1 vu de la logique : contrôles des voies et dialogues modaux.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "fenetre/Description.h"
#include "shell/TEtiquette.h"
#include "shell/TPanneauBouton.h"
#include "shell/TexteQt.h"
#include "shell/Ulumo1.h"

using common::TCouleur;
using common::TGenre;

namespace {

// Titre de l'application, celui des boîtes d'erreur.
const QString TitreApplication = EnQt(fenetre::kTitreApplication);

// Qt reads the patterns between the parentheses; the text before them is the label shown in the
// list.
const QString FiltrePilotes =
    EnQt(fenetre::kLibelleFiltre) + QStringLiteral(" (") + EnQt(fenetre::kMotifFiltre) + ')';

// Lime becomes pure green and any other colour falls back to the application's button colour. The
// Window role is visible only on a control that fills its background, as TPanneauBouton's
// constructor and CreeControles arrange.
void Colore(QWidget* controle, TCouleur couleur) {
  QPalette palette = controle->palette();
  palette.setColor(QPalette::Window, couleur == TCouleur::Lime
                                         ? QColor(0, 255, 0)
                                         : QApplication::palette().color(QPalette::Button));
  controle->setPalette(palette);
}

void Legende(QWidget* controle, const QString& texte) {
  // TEtiquette is tested first because it is also a QLabel: FixeLegende resizes it to its text,
  // which a plain setText call would bypass. A control that is neither is left unchanged.
  if (auto* etiquette = qobject_cast<TEtiquette*>(controle))
    etiquette->FixeLegende(texte);
  else if (auto* panneau = qobject_cast<QLabel*>(controle))
    panneau->setText(texte);
}

// Boîte à un seul bouton « &Oui ».
void BoiteOui(QMessageBox::Icon icone, const QString& titre, const QString& texte,
              QWidget* parent) {
  // NoButton leaves the box without standard buttons, so the one added below is alone. The call
  // returns once the box is closed.
  QMessageBox boite(icone, titre, texte, QMessageBox::NoButton, parent);
  boite.addButton(EnQt(fenetre::kBoutonOui), QMessageBox::YesRole);
  boite.exec();
}

}  // namespace

void TForm1::CreeDialogue() {
  dialouvrepil = new QFileDialog(this, EnQt(fenetre::kTitreOuvrir));
  dialouvrepil->setObjectName(QStringLiteral("dialouvrepil"));
  // DialogueOuvrir looks for the name field among the dialog's child widgets, which exist only in
  // Qt's own dialog; the labels set below also rely on it.
  dialouvrepil->setOption(QFileDialog::DontUseNativeDialog);
  dialouvrepil->setAcceptMode(QFileDialog::AcceptOpen);
  dialouvrepil->setFileMode(QFileDialog::ExistingFile);
  dialouvrepil->setNameFilter(FiltrePilotes);
  dialouvrepil->setLabelText(QFileDialog::LookIn, QStringLiteral("Chercher dans :"));
  dialouvrepil->setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
  dialouvrepil->setLabelText(QFileDialog::FileType, QStringLiteral("Type de fichier :"));
  dialouvrepil->setLabelText(QFileDialog::Accept, QStringLiteral("&Ouvrir"));
  dialouvrepil->setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
}

QWidget* TForm1::ControleValeur(TGenre genre, int i) const {
  const fenetre::TControle* c = fenetre::ControleValeur(genre, i);
  return c != nullptr ? Controle(c->id) : nullptr;
}

QWidget* TForm1::ControleNom(TGenre genre, int i) const {
  const fenetre::TControle* c = fenetre::ControleNom(genre, i);
  return c != nullptr ? Controle(c->id) : nullptr;
}

void TForm1::FixeTitre(const std::string& titre) { setWindowTitle(EnQt(titre)); }
void TForm1::ActiveReglages(bool actif) { reglages->setEnabled(actif); }
void TForm1::ActiveBoutonFichiers(bool actif) { boutonfichiers->setEnabled(actif); }

void TForm1::MontreBoutonFichiers(const std::string& legende, TCouleur couleur) {
  boutonfichiers->setText(EnQt(legende));
  Colore(boutonfichiers, couleur);
}

void TForm1::ActiveVoie(TGenre genre, int i, bool actif) {
  // Name and value are looked up apart, so a channel having only one of them is still handled and
  // an index without a place does nothing.
  if (QWidget* nom = ControleNom(genre, i)) nom->setEnabled(actif);
  if (QWidget* valeur = ControleValeur(genre, i)) valeur->setEnabled(actif);
}

bool TForm1::VoieActive(TGenre genre, int i) const {
  const QWidget* valeur = ControleValeur(genre, i);
  // The state is kept in the control itself. isEnabled() also takes the parents into account, so a
  // disabled page makes its channels inactive.
  return valeur != nullptr && valeur->isEnabled();
}

void TForm1::NommeVoie(TGenre genre, int i, const std::string& nom) {
  if (QWidget* controle = ControleNom(genre, i)) Legende(controle, EnQt(nom));
}

void TForm1::AfficheValeurEA(int i, const std::string& texte) {
  if (QWidget* valeur = ControleValeur(TGenre::EA, i)) Legende(valeur, EnQt(texte));
}

std::string TForm1::TexteSA(int i) const {
  const QWidget* edition = ControleValeur(TGenre::SA, i);
  // The cast relies on the description giving SA channels an edit field. A missing channel and an
  // empty field both return an empty string.
  return edition != nullptr ? EnStd(static_cast<const QLineEdit*>(edition)->text()) : std::string();
}

// Un texte différent lève textChanged, donc valeurSAxChange, comme une frappe ; le même rien.
void TForm1::FixeTexteSA(int i, const std::string& texte) {
  // Casting a null pointer keeps it null, so the test can follow the cast.
  auto* edition = static_cast<QLineEdit*>(ControleValeur(TGenre::SA, i));
  if (edition == nullptr) return;
  const QString nouveau = EnQt(texte);
  if (edition->text() != nouveau) edition->setText(nouveau);
}

void TForm1::ColoreVoie(TGenre genre, int i, TCouleur couleur) {
  // Analog channels are never coloured, even if the caller passes a valid index.
  if (genre != TGenre::EB && genre != TGenre::SB) return;
  if (QWidget* controle = ControleValeur(genre, i)) Colore(controle, couleur);
}

std::optional<std::string> TForm1::DialogueOuvrir(const std::string& nomPropose) {
  const QDir courant = QDir::current();
  // The dialog is created once and reused, so its folder is set again at each opening.
  dialouvrepil->setDirectory(courant);
  // Le nom gardé est proposé dans la case du nom, relatif quand il est dans le dossier courant ;
  // le dialogue reste dans le dossier courant.
  const QString propose = EnQt(nomPropose);
  auto* caseNom = dialouvrepil->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  // If the field is not found, the dialog still opens, just without a proposed name.
  if (caseNom != nullptr) {
    // With /tmp as current folder, /tmp/simulateur.so is proposed as simulateur.so, while
    // /opt/simulateur.so keeps its full path. The test for an empty name comes first, and such a
    // name clears what an earlier opening left in the field.
    const bool ici = !propose.isEmpty() && QFileInfo(propose).absoluteDir() == courant;
    caseNom->setText(ici ? QFileInfo(propose).fileName() : QDir::toNativeSeparators(propose));
  }
  // Cancelling and accepting without a selection both give nullopt.
  if (dialouvrepil->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList choisis = dialouvrepil->selectedFiles();
  if (choisis.isEmpty()) return std::nullopt;
  return EnStd(QDir::toNativeSeparators(choisis.first()));
}

void TForm1::Confirme(const std::string& texte) {
  // Despite the question icon there is a single button, and no answer goes back to the caller.
  BoiteOui(QMessageBox::Question, EnQt(fenetre::kTitreConfirmation), EnQt(texte), this);
}

std::string TForm1::DemandeTexte(const std::string& titre, const std::string& invite,
                                 const std::string& propose) {
  QInputDialog boite(this);
  boite.setInputMode(QInputDialog::TextInput);
  boite.setWindowTitle(EnQt(titre));
  boite.setLabelText(EnQt(invite));
  boite.setTextValue(EnQt(propose));
  boite.setOkButtonText(EnQt(fenetre::kBoutonOK));
  boite.setCancelButtonText(EnQt(fenetre::kBoutonAnnuler));
  // Cancelling returns the proposed text, so the caller cannot tell it from an accepted text left
  // unchanged.
  return boite.exec() == QDialog::Accepted ? EnStd(boite.textValue()) : propose;
}

void TForm1::MontreErreur(const std::string& texte) {
  QMessageBox boite(QMessageBox::Critical, TitreApplication, EnQt(texte), QMessageBox::Ok, this);
  // exec() runs a nested event loop: Timer1 goes on ticking while the box is open.
  boite.exec();
}

void TForm1::PresenteFatal(const std::string& message) {
  // Static, hence the parent taken from Form1; when that is null, the box opens as a window of its
  // own.
  BoiteOui(QMessageBox::Information, EnQt(fenetre::kTitreFatal), EnQt(message), Form1);
}
