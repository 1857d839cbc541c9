// La vraie fenêtre enregistre chaque marche : le simulateur chargé, la fenêtre fermée sans
// rien toucher, la marche est dans le fichier, finie, avec ses tics et les noms que la fenêtre
// montrait. Une panne de l'enregistrement se montre une fois, et les tics continuent.
#include <memory>

#include <QtTest>

#include "Repondeur.h"
#include "enregistrement/Lecture.h"
#include "shell/TEtiquette.h"
#include "shell/Ulumo1.h"
#include "support/DossierTemporaire.h"
#include "support/Pilotes.h"

using common::TGenre;

class TestEnregistrement : public QObject {
  Q_OBJECT

  // Les tics du panneau de la fenêtre, comptés à mesure.
  struct TCompteTics {
    explicit TCompteTics(TForm1& fenetre) : panneau(fenetre.Panneau()) {
      panneau.ObserveReleves([this](const releve::TReleve&) { ++tics; }, this);
    }
    ~TCompteTics() { panneau.ObserveReleves(nullptr, this); }
    monitor::TPanneau& panneau;
    int tics = 0;
  };

  // Le simulateur chargé comme au démarrage, la confirmation répondue.
  static void ChargeSimulateur(TForm1& fenetre) {
    TRepondeur confirmation;
    confirmation.Ajoute([](QWidget* boite) {
      QTest::mouseClick(TRepondeur::Bouton(boite, QStringLiteral("&Oui")), Qt::LeftButton);
    });
    fenetre.Programme().ChargeAuDepart(support::CheminPilote("simulateur"));
    QCOMPARE(confirmation.Donnees(), 1);
  }

 private slots:
  void uneMarcheFermeeSansRienToucherEstDansLeFichier() {
    support::DossierTemporaire dossier;
    const std::string base = dossier.Chemin("enregistrements.sqlite");
    QStringList noms;
    std::size_t actives = 0;
    {
      TForm1 fenetre;
      enregistrement::TReglages reglages;
      reglages.chemin = base;
      fenetre.Programme().Enregistre(reglages);
      fenetre.show();
      TCompteTics compte(fenetre);
      ChargeSimulateur(fenetre);
      QTRY_VERIFY_WITH_TIMEOUT(compte.tics >= 5, 10000);  // quelques tics
      for (TEtiquette* nom : {fenetre.labelEA0, fenetre.Labelea1}) noms << nom->text();
      for (TGenre g : {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB})
        for (int i = 0; i < common::NbPlaces(g); ++i) actives += fenetre.VoieActive(g, i);
    }
    enregistrement::TLecture lecture(base);
    const auto marches = lecture.Marches();
    QCOMPARE(marches.size(), std::size_t{1});
    QCOMPARE(marches[0].pilote, support::CheminPilote("simulateur"));
    QVERIFY(marches[0].fin >= marches[0].debut);
    QVERIFY(!marches[0].enCours);
    QVERIFY2(marches[0].tics >= 3, std::to_string(marches[0].tics).c_str());
    const auto voies = lecture.Voies(marches[0].id);
    QVERIFY(actives > 0);
    QCOMPARE(voies.size(), actives);
    QCOMPARE(QString::fromStdString(voies[0].nom), noms[0]);
    QCOMPARE(QString::fromStdString(voies[1].nom), noms[1]);
    QCOMPARE(lecture.Parcourt(marches[0].id, [](int64_t, const releve::TReleve&) { return true; }),
             marches[0].tics);
  }

  void unePanneSeMontreUneFoisEtLesTicsContinuent() {
    support::DossierTemporaire dossier;
    dossier.Ecrit("fichier", "pas un dossier");
    TForm1 fenetre;
    enregistrement::TReglages reglages;
    reglages.chemin = dossier.Chemin("fichier") + "/enregistrements.sqlite";
    reglages.reprise = std::chrono::milliseconds(100);
    fenetre.Programme().Enregistre(reglages);
    fenetre.show();
    TCompteTics compte(fenetre);
    // Chaque boîte lue puis fermée par son premier bouton : la confirmation du chargement, la
    // panne (les tics tournent pendant la confirmation : elle peut venir dessus).
    TRepondeur repondeur;
    QStringList textes;
    for (int n = 0; n < 4; ++n)
      repondeur.Ajoute([&](QWidget* boite) {
        TMessageVu vu;
        if (!vu.Lit(boite)) return;
        textes << vu.texte;
        qobject_cast<QMessageBox*>(boite)->buttons().first()->click();
      });
    fenetre.Programme().ChargeAuDepart(support::CheminPilote("simulateur"));
    QTRY_COMPARE_WITH_TIMEOUT(textes.size(), 2, 5000);
    // Les essais suivants (un tous les 100 ms) échouent aussi, sans autre boîte, pendant les
    // huit tics qui suivent ; l'affichage vit.
    const QString avant = fenetre.valeurEA0->text();
    const int ticsAvant = compte.tics;
    QTRY_VERIFY_WITH_TIMEOUT(compte.tics >= ticsAvant + 8, 10000);
    QCOMPARE(textes.size(), 2);
    textes.sort();  // « Enregistrement… » avant « chargement… »
    QCOMPARE(textes[1], QStringLiteral("chargement du pilote terminé"));
    QVERIFY2(textes[0].startsWith(QStringLiteral("Enregistrement suspendu : ")), qPrintable(textes[0]));
    QVERIFY2(textes[0].contains(QString::fromStdString(reglages.chemin)), qPrintable(textes[0]));
    QVERIFY(fenetre.valeurEA0->isEnabled());
    QVERIFY(fenetre.valeurEA0->text() != avant);  // le simulateur varie d'un tic à l'autre
  }
};

QTEST_MAIN(TestEnregistrement)
#include "fenetre_enregistrement.moc"
