// Courbes dans le navigateur : menu du clic droit, démarrage du serveur, navigateur.
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include "fenetre/Description.h"
#include "shell/TexteQt.h"
#include "shell/Ulumo1.h"

std::optional<std::string> TForm1::DemarreCourbes(std::optional<uint16_t> port) {
  return courbes_->Adresse(port, partage_);
}

void TForm1::CourbesClick() { OuvreCourbes({}); }
void TForm1::EnregistrementsClick() { OuvreCourbes(fenetre::kAncreEnregistrements); }

void TForm1::OuvreCourbes(std::string_view ancre) {
  const std::optional<std::string> adresse = DemarreCourbes();
  if (!adresse) {
    MontreErreur(std::string(fenetre::kCourbesImpossibles) + ".");
    return;
  }
  QDesktopServices::openUrl(QUrl(QString::fromStdString(*adresse + std::string(ancre))));
}

// Un clic droit sur la fenêtre ou l'une de ses pages (les éditions gardent leur propre menu).
void TForm1::contextMenuEvent(QContextMenuEvent* evenement) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("menuCourbes"));
  connect(menu.addAction(EnQt(fenetre::kMenuCourbes)), &QAction::triggered, this, &TForm1::CourbesClick);
  connect(menu.addAction(EnQt(fenetre::kMenuEnregistrements)), &QAction::triggered, this,
          &TForm1::EnregistrementsClick);
  menu.exec(evenement->globalPos());
}
