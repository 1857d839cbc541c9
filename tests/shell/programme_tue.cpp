// Le vrai programme tué (kill -9) pendant qu'il enregistre le simulateur, puis relancé : la
// marche est dans le fichier jusqu'à son dernier commit, et le programme relancé la liste
// « interrompue » dans le navigateur, avec son CSV entier.
#include <httplib.h>

#include <string>

#include <QtTest>

#include "enregistrement/Lecture.h"
#include "support/DossierTemporaire.h"
#include "support/Pilotes.h"

class TestProgrammeTue : public QObject {
  Q_OBJECT

  // Tics de la marche unique du fichier, 0 tant que le fichier ou la marche manquent.
  static int64_t Tics(const std::string& base) {
    try {
      enregistrement::TLecture lecture(base);
      const auto marches = lecture.Marches();
      return marches.size() == 1 ? marches[0].tics : 0;
    } catch (const enregistrement::TErreurSqlite&) {
      return 0;
    }
  }

 private slots:
  void tueParKill9PuisRelance() {
    support::DossierTemporaire dossier;
    const std::string base = dossier.Chemin("enregistrements.sqlite");
    const QString option = QStringLiteral("--enregistrements=") + QString::fromStdString(base);

    QProcess lumo;
    lumo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lumo.start(QStringLiteral(LUMO_PROGRAMME),
               {option, QString::fromStdString(support::CheminPilote("simulateur"))});
    QVERIFY(lumo.waitForStarted());
    // Dix tics validés dans le fichier, puis tué : rien de ce qui était validé ne se perd.
    QTRY_VERIFY_WITH_TIMEOUT(Tics(base) >= 10, 20000);
    const int64_t valides = Tics(base);
    lumo.kill();  // SIGKILL : ni fin de marche, ni dernier commit
    QVERIFY(lumo.waitForFinished());
    QCOMPARE(lumo.exitStatus(), QProcess::CrashExit);

    int64_t tics = 0;
    {
      enregistrement::TLecture lecture(base);
      const auto marches = lecture.Marches();
      QCOMPARE(marches.size(), std::size_t{1});
      QCOMPARE(marches[0].fin, int64_t{0});
      QCOMPARE(marches[0].pilote, support::CheminPilote("simulateur"));
      tics = marches[0].tics;
      QCOMPARE(lecture.Parcourt(marches[0].id, [](int64_t, const releve::TReleve&) { return true; }),
               tics);
      QVERIFY2(tics >= valides, std::to_string(tics).c_str());
    }

    // Relancé sans pilote, courbes dans le navigateur : la marche tuée est listée.
    QProcess relance;
    relance.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    relance.start(QStringLiteral(LUMO_PROGRAMME), {option, QStringLiteral("--web")});
    QVERIFY(relance.waitForStarted());
    QByteArray sortie;
    QTRY_VERIFY_WITH_TIMEOUT((sortie += relance.readAllStandardOutput()).contains('\n'), 20000);
    const QString ligne = QString::fromUtf8(sortie).trimmed();
    const QString prefixe = QStringLiteral("Courbes dans le navigateur : ");
    QVERIFY2(ligne.startsWith(prefixe), qPrintable(ligne));
    const QUrl adresse(ligne.mid(prefixe.size()));
    const std::string jeton =
        QUrlQuery(adresse).queryItemValue(QStringLiteral("jeton")).toStdString();
    httplib::Client client("127.0.0.1", adresse.port());

    // « interrompue » dès que son dernier commit est plus vieux que la marge d'une marche vivante.
    std::string liste;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          const httplib::Result r = client.Get("/api/marches?jeton=" + jeton);
          liste = r && r->status == 200 ? r->body : "";
          return liste.find("\"interrompue\"") != std::string::npos;
        }(),
        15000);
    QVERIFY2(liste.find("\"tics\":" + std::to_string(tics)) != std::string::npos, liste.c_str());
    QVERIFY2(liste.find("\"en cours\"") == std::string::npos, liste.c_str());

    const httplib::Result csv = client.Get("/api/marches/1/historique.csv?jeton=" + jeton);
    QVERIFY(csv);
    QCOMPARE(csv->status, 200);
    qsizetype lignes = 0;
    for (std::size_t p = csv->body.find("\r\n"); p != std::string::npos; p = csv->body.find("\r\n", p + 2)) ++lignes;
    QCOMPARE(lignes, qsizetype(tics) + 1);  // l'en-tête, puis un tic par ligne

    relance.terminate();
    QVERIFY(relance.waitForFinished());
  }
};

QTEST_MAIN(TestProgrammeTue)
#include "programme_tue.moc"
