// Courbes dans le navigateur : menu du clic droit, navigateur du système.
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include "fenetre/Description.h"
#include "shell/TexteQt.h"
#include "shell/Ulumo1.h"

void TForm1::CourbesClick() { OuvreCourbes({}); }
void TForm1::EnregistrementsClick() { OuvreCourbes(fenetre::kAncreEnregistrements); }

void TForm1::OuvreCourbes(std::string_view ancre) {
  if (const std::optional<std::string> adresse = programme_.AdresseAOuvrir(ancre))
    QDesktopServices::openUrl(QUrl(QString::fromStdString(*adresse)));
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
