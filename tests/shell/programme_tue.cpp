// Le vrai programme tué (kill -9) pendant qu'il enregistre le simulateur, puis relancé : la
// marche est dans le fichier jusqu'à la dernière seconde, et le programme relancé la liste
// « interrompue » dans le navigateur, avec son CSV entier.
#include <httplib.h>

#include <chrono>
#include <string>

#include <QtTest>

#include "enregistrement/Lecture.h"
#include "support/DossierTemporaire.h"
#include "support/Pilotes.h"

using namespace std::chrono_literals;

class TestProgrammeTue : public QObject {
  Q_OBJECT

  static int64_t Microsecondes(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
  }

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
    QTRY_VERIFY_WITH_TIMEOUT(Tics(base) > 0, 20000);
    QTest::qWait(2500);
    lumo.kill();  // SIGKILL : ni fin de marche, ni dernier commit
    const int64_t tue = Microsecondes(std::chrono::system_clock::now());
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
      QCOMPARE(lecture.Parcourt(marches[0].id, [](int64_t, const monitor::TReleve&) { return true; }),
               tics);
      int64_t premier = 0, dernier = 0;
      QVERIFY(lecture.Bornes(marches[0].id, premier, dernier));
      // Un commit par seconde ; la demi-seconde de plus couvre le commit en cours.
      QVERIFY2(dernier >= tue - 1'500'000, std::to_string(tue - dernier).c_str());
      QVERIFY(tics >= 10);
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
