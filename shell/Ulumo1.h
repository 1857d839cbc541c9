// La fenêtre principale, en Qt : les contrôles de la description commune, créés, placés et
// reliés à leurs gestionnaires (fenetre/Gestionnaires.h), qui passent la main à TPanneau.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QWidget>

#include "fenetre/Description.h"
#include "fenetre/Disposition.h"
#include "fenetre/Gestionnaires.h"
#include "monitor/Fenetre.h"
#include "programme/Programme.h"

class QFileDialog;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class TEtiquette;
class TPanneauBouton;

class TForm1 : public QWidget,
               public fenetre::TGestionnaires<TForm1>,
               public monitor::IFenetre {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Colonne de commandes.
  QPushButton* choixpilote;
  QPushButton* reglages;
  TPanneauBouton* boutonfichiers;
  TEtiquette* Label1;
  QSpinBox* SpinEdit1;

  // Pages.
  QTabWidget* pagecontrol1;
  QWidget* tabEA;
  QWidget* TabSA;
  QWidget* tabEB;
  QWidget* tabSB;
  QWidget* Aide;

  // tabEA : valeurs et noms des entrées analogiques.
  TEtiquette *valeurEA0, *valeurEA1, *valeurEA2, *valeurEA3;
  TEtiquette *valeurEA4, *valeurEA5, *valeurEA6, *valeurEA7;
  TEtiquette *labelEA0, *Labelea1, *Labelea2, *Labelea3;
  TEtiquette *Labelea4, *Labelea5, *Labelea6, *Labelea7;
  // TabSA : noms et éditions des sorties analogiques.
  TEtiquette *labelsa0, *labelsa1, *labelsa2, *Labelsa3;
  QLineEdit *valeurSA0, *valeursA1, *valeurSA2, *valeurSA3;
  // tabEB : entrées binaires.
  TEtiquette *Labeleb0, *labeleb1, *labeleb2, *labeleb3;
  TEtiquette *labeleb4, *labeleb5, *labeleb6, *labeleb7;
  // tabSB : panneaux des sorties binaires.
  TPanneauBouton *boutonsb0, *boutonsb1, *boutonsb2, *boutonsb3;
  TPanneauBouton *boutonsb4, *boutonsb5, *boutonsb6, *boutonsb7;
  // Aide.
  TEtiquette* Label2;

  QTimer* Timer1;
  QFileDialog* dialouvrepil;

  // Gestionnaires d'événements : ceux des contrôles et de TabSA viennent de
  // fenetre::TGestionnaires (choixpiloteClick, valeurEA0DblClick…) ; ceux-ci sont à la fenêtre.
  void FormResize();
  void AideShow();
  void FormPaint();
  // Intervalle de Timer1 := valeur de SpinEdit1 ; relié à aucun événement.
  void SpinEdit1Change();

  // Le programme que la fenêtre montre ; ses pannes s'y montrent hors du tic.
  programme::TProgramme& Programme() { return programme_; }
  monitor::TPanneau& Panneau() { return programme_.Panneau(); }
  // Menu du clic droit : la page des courbes, ou celle des marches enregistrées, dans le
  // navigateur.
  void CourbesClick();
  void EnregistrementsClick();

  // Frontière avec la logique.
  void FixeTitre(const std::string& titre) override;
  void ActiveReglages(bool actif) override;
  void ActiveBoutonFichiers(bool actif) override;
  void MontreBoutonFichiers(const std::string& legende, common::TCouleur couleur) override;
  void ActiveVoie(common::TGenre genre, int i, bool actif) override;
  bool VoieActive(common::TGenre genre, int i) const;
  void NommeVoie(common::TGenre genre, int i, const std::string& nom) override;
  void AfficheValeurEA(int i, const std::string& texte) override;
  std::string TexteSA(int i) const;
  void FixeTexteSA(int i, const std::string& texte) override;
  void ColoreVoie(common::TGenre genre, int i, common::TCouleur couleur) override;
  std::optional<std::string> DialogueOuvrir(const std::string& nomPropose) override;
  void Confirme(const std::string& texte) override;
  std::string DemandeTexte(const std::string& titre, const std::string& invite,
                           const std::string& propose) override;
  void MontreErreur(const std::string& texte) override;

  // Boîte de l'arrêt fatal : information, titre « Information », un seul bouton « &Oui ».
  static void PresenteFatal(const std::string& message);

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void moveEvent(QMoveEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  QWidget* CreeControle(const fenetre::TControle& controle, QWidget* parent);
  void CreeControles();
  void Relie();
  // Chaque contrôle à sa place dans la disposition ; les voies prennent sa police.
  void Pose(const fenetre::TDisposition& d);
  // Contrôle de la description, par son identifiant.
  QWidget* Controle(int id) const;
  // Les membres nommés, sur les contrôles d'identifiants consécutifs depuis premier.
  template <class T>
  void Lie(std::initializer_list<T**> membres, int premier);
  void CreeDialogue();
  void AjusteTailleExterieure();
  void OuvreCourbes(std::string_view ancre);

  // Contrôle de valeur (témoin de la voie) et contrôle du nom d'une voie ; nul hors des places.
  QWidget* ControleValeur(common::TGenre genre, int i) const;
  QWidget* ControleNom(common::TGenre genre, int i) const;

  std::array<QWidget*, fenetre::kNbControles> controles_{};  // rangés comme la description
  std::array<QWidget*, fenetre::kNbPages> pages_{};

  bool tailleExterieureAjustee_ = false;
  programme::TProgramme programme_;
};

// L'unique fenêtre du programme.
extern TForm1* Form1;
