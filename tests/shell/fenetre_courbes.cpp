// Courbes dans le navigateur depuis la vraie fenêtre, hors écran : le clic droit sur une page
// offre le menu, qui démarre le serveur et ouvre le navigateur sur son adresse ; l'API y
// répond avec les voies du pilote chargé, dès la boîte de confirmation.
#include <httplib.h>

#include <memory>

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QUrlQuery>
#include <QtTest>

#include "Repondeur.h"
#include "shell/Ulumo1.h"

namespace {

const QString kSimulateur = QStringLiteral(LUMO_DOSSIER_PILOTES "/simulateur.so");

}  // namespace

// Tient lieu de navigateur : note les adresses ouvertes.
class TNavigateur : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> ouvertes;
 public slots:
  void ouvre(const QUrl& adresse) { ouvertes << adresse; }
};

class TestCourbes : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> fenetre;
  TNavigateur navigateur;

  // Clic droit au milieu d'un contrôle ; le menu qui s'ouvre est lu puis son action de ce rang
  // choisie.
  QStringList ClicDroit(QWidget* controle, int choisie = 0) {
    QStringList actions;
    QTimer::singleShot(50, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* action : menu->actions()) actions << action->text();
      if (choisie < menu->actions().size()) menu->actions().at(choisie)->trigger();
      menu->close();
    });
    const QPoint milieu = controle->rect().center();
    QContextMenuEvent evenement(QContextMenuEvent::Mouse, milieu, controle->mapToGlobal(milieu));
    QApplication::sendEvent(controle, &evenement);
    return actions;
  }

 private slots:
  void initTestCase() {
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &navigateur, "ouvre");
  }
  void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
  void init() {
    fenetre = std::make_unique<TForm1>();
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
  }
  void cleanup() { fenetre.reset(); }

  void clicDroitOuvreLesCourbesDuPiloteCharge() {
    // Pendant la boîte de confirmation, les voies sont déjà servies.
    QByteArray voiesPendantConfirmation;
    {
      TRepondeur repondeur;
      repondeur.Ajoute([&](QWidget* boite) {
        const std::optional<std::string> adresse = fenetre->Programme().DemarreCourbes();
        if (adresse) {
          const QUrl url(QString::fromStdString(*adresse));
          httplib::Client client("127.0.0.1", url.port());
          const std::string jeton = QUrlQuery(url).queryItemValue(QStringLiteral("jeton")).toStdString();
          if (httplib::Result r = client.Get("/api/voies?jeton=" + jeton)) voiesPendantConfirmation = r->body.c_str();
        }
        QTest::mouseClick(TRepondeur::Bouton(boite, QStringLiteral("&Oui")), Qt::LeftButton);
      });
      fenetre->Programme().ChargeAuDepart(kSimulateur.toStdString());
    }
    QVERIFY2(voiesPendantConfirmation.contains("Simulateur"), voiesPendantConfirmation.constData());

    navigateur.ouvertes.clear();
    QWidget* page = fenetre->pagecontrol1->widget(0);
    QCOMPARE(ClicDroit(page), (QStringList{QStringLiteral("Courbes dans le navigateur"),
                                           QStringLiteral("Enregistrements")}));
    QCOMPARE(navigateur.ouvertes.size(), 1);
    const QUrl adresse = navigateur.ouvertes.first();
    QCOMPARE(adresse.host(), QStringLiteral("127.0.0.1"));
    const QString jeton = QUrlQuery(adresse).queryItemValue(QStringLiteral("jeton"));
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(jeton).hasMatch());

    httplib::Client client("127.0.0.1", adresse.port());
    httplib::Result sans = client.Get("/api/voies");
    QVERIFY(sans);
    QCOMPARE(sans->status, 403);
    httplib::Result avec = client.Get("/api/voies?jeton=" + jeton.toStdString());
    QVERIFY(avec);
    QCOMPARE(avec->status, 200);
    QVERIFY(QByteArray(avec->body.c_str()).contains("Simulateur"));

    // Un second clic droit, sur une autre page, rouvre la même adresse : un seul serveur.
    fenetre->pagecontrol1->setCurrentIndex(2);
    ClicDroit(fenetre->pagecontrol1->widget(2));
    QCOMPARE(navigateur.ouvertes.size(), 2);
    QCOMPARE(navigateur.ouvertes.last(), adresse);

    // « Enregistrements » : la même adresse, sur la vue des marches enregistrées.
    ClicDroit(fenetre->pagecontrol1->widget(2), 1);
    QCOMPARE(navigateur.ouvertes.size(), 3);
    QCOMPARE(navigateur.ouvertes.last().toString(), adresse.toString() + QStringLiteral("#enregistrements"));
  }
};

QTEST_MAIN(TestCourbes)
#include "fenetre_courbes.moc"
