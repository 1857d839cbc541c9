#include "shell/Ulumo1.h"

#include <climits>

#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "runtime/Module.h"
#include "shell/TEtiquette.h"
#include "shell/TPanneauBouton.h"

TForm1* Form1 = nullptr;

namespace {

// Taille extérieure de départ, bordures et barre de titre comprises.
constexpr QSize kTailleDepart(641, 385);

template <class T>
T* Nomme(T* controle, const char* nom) {
  controle->setObjectName(QLatin1String(nom));
  return controle;
}

// Contrôle nommé, désactivé au départ (voies à découvrir, bouton des fichiers).
template <class T>
T* Inactif(QWidget* page, const char* nom, const char* legende) {
  T* controle = Nomme(new T(QString::fromUtf8(legende), page), nom);
  controle->setEnabled(false);
  return controle;
}

// Onglets aux marges resserrées : les cinq tiennent dans la largeur de départ du classeur.
class TStyleOnglets : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric mesure, const QStyleOption* option,
                  const QWidget* controle) const override {
    if (mesure == PM_TabBarTabHSpace) return 10;
    return QProxyStyle::pixelMetric(mesure, option, controle);
  }
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), panneau_(*this) {
  Form1 = this;
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(
      QStringLiteral("Lumo : Visualisation de l'état d'appareils de mesure et de commande"));
  QFont police(QStringLiteral("MS Sans Serif"));
  police.setPixelSize(11);
  setFont(police);
  QPalette fond = palette();
  fond.setColor(QPalette::Window, fond.color(QPalette::Button));
  setPalette(fond);

  CreeColonne();
  CreePages();
  CreeDialogue();
  Relie();
  resize(kTailleDepart);  // corrigée des bordures dès que la plate-forme les connaît
  move(169, 132);

  Timer1 = Nomme(new QTimer(this), "Timer1");
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start();

  runtime::FixePresentateurFatal(&TForm1::PresenteFatal);
  choixpilote->setFocus();
}

TForm1::~TForm1() {
  Timer1->stop();
  if (Form1 == this) {
    runtime::FixePresentateurFatal(nullptr);
    Form1 = nullptr;
  }
}

void TForm1::CreeColonne() {
  choixpilote = Nomme(new QPushButton(QStringLiteral("choixpilote"), this), "choixpilote");
  choixpilote->setGeometry(512, 0, 118, 49);
  reglages = Nomme(new QPushButton(QStringLiteral("reglages"), this), "reglages");
  reglages->setGeometry(512, 48, 118, 49);
  reglages->setEnabled(false);
  boutonfichiers = Inactif<TPanneauBouton>(this, "boutonfichiers", "fichiers inactifs");
  boutonfichiers->setGeometry(512, 96, 118, 57);
  Label1 = Nomme(new TEtiquette(QStringLiteral("intervalle (ms)"), this), "Label1");
  Label1->move(512, 152);
  SpinEdit1 = Nomme(new QSpinBox(this), "SpinEdit1");
  SpinEdit1->setRange(INT_MIN, INT_MAX);  // sans limites
  SpinEdit1->setValue(100);
  SpinEdit1->setGeometry(512, 168, 65, 22);
}

void TForm1::CreePages() {
  pagecontrol1 = Nomme(new QTabWidget(this), "pagecontrol1");
  pagecontrol1->setGeometry(0, 0, 512, 357);
  auto* style = new TStyleOnglets;
  style->setParent(pagecontrol1);
  pagecontrol1->tabBar()->setStyle(style);
  tabEA = Nomme(new QWidget, "tabEA");
  TabSA = Nomme(new QWidget, "TabSA");
  tabEB = Nomme(new QWidget, "tabEB");
  tabSB = Nomme(new QWidget, "tabSB");
  Aide = Nomme(new QWidget, "Aide");
  pagecontrol1->addTab(tabEA, QStringLiteral("Entrées analogiques"));
  pagecontrol1->addTab(TabSA, QStringLiteral("Sorties analogiques"));
  pagecontrol1->addTab(tabEB, QStringLiteral("Entrées binaires"));
  pagecontrol1->addTab(tabSB, QStringLiteral("sorties binaires"));
  pagecontrol1->addTab(Aide, QStringLiteral("Aide"));
  pagecontrol1->setCurrentWidget(Aide);

  valeurEA0 = Inactif<TEtiquette>(tabEA, "valeurEA0", "valeurEA0");
  valeurEA1 = Inactif<TEtiquette>(tabEA, "valeurEA1", "valeurEA1");
  valeurEA2 = Inactif<TEtiquette>(tabEA, "valeurEA2", "valeurEA2");
  valeurEA3 = Inactif<TEtiquette>(tabEA, "valeurEA3", "valeurEA3");
  valeurEA4 = Inactif<TEtiquette>(tabEA, "valeurEA4", "valeurEA4");
  valeurEA5 = Inactif<TEtiquette>(tabEA, "valeurEA5", "valeurEA5");
  valeurEA6 = Inactif<TEtiquette>(tabEA, "valeurEA6", "valeurEA6");
  valeurEA7 = Inactif<TEtiquette>(tabEA, "valeurEA7", "valeurEA7");
  labelEA0 = Inactif<TEtiquette>(tabEA, "labelEA0", "  ea0");
  Labelea1 = Inactif<TEtiquette>(tabEA, "Labelea1", " ea1");
  Labelea2 = Inactif<TEtiquette>(tabEA, "Labelea2", " ea2");
  Labelea3 = Inactif<TEtiquette>(tabEA, "Labelea3", " ea3");
  Labelea4 = Inactif<TEtiquette>(tabEA, "Labelea4", " ea4");
  Labelea5 = Inactif<TEtiquette>(tabEA, "Labelea5", " ea5");
  Labelea6 = Inactif<TEtiquette>(tabEA, "Labelea6", " ea6");
  Labelea7 = Inactif<TEtiquette>(tabEA, "Labelea7", " ea7");

  labelsa0 = Inactif<TEtiquette>(TabSA, "labelsa0", "labelsa0");
  labelsa1 = Inactif<TEtiquette>(TabSA, "labelsa1", "labelsa1");
  labelsa2 = Inactif<TEtiquette>(TabSA, "labelsa2", "labelsa2");
  Labelsa3 = Inactif<TEtiquette>(TabSA, "Labelsa3", "labelsa3");
  valeurSA0 = Inactif<QLineEdit>(TabSA, "valeurSA0", "valeurSA0");
  valeursA1 = Inactif<QLineEdit>(TabSA, "valeursA1", "valeurSA1");
  valeurSA2 = Inactif<QLineEdit>(TabSA, "valeurSA2", "valeurSA2");
  valeurSA3 = Inactif<QLineEdit>(TabSA, "valeurSA3", "valeurSA3");

  Labeleb0 = Inactif<TEtiquette>(tabEB, "Labeleb0", "eb0");
  labeleb1 = Inactif<TEtiquette>(tabEB, "labeleb1", "eb1");
  labeleb2 = Inactif<TEtiquette>(tabEB, "labeleb2", "eb2");
  labeleb3 = Inactif<TEtiquette>(tabEB, "labeleb3", "eb3");
  labeleb4 = Inactif<TEtiquette>(tabEB, "labeleb4", "eb4");
  labeleb5 = Inactif<TEtiquette>(tabEB, "labeleb5", "eb5");
  labeleb6 = Inactif<TEtiquette>(tabEB, "labeleb6", "eb6");
  labeleb7 = Inactif<TEtiquette>(tabEB, "labeleb7", "eb7");

  boutonsb0 = Inactif<TPanneauBouton>(tabSB, "boutonsb0", "(sb0)");
  boutonsb1 = Inactif<TPanneauBouton>(tabSB, "boutonsb1", "(sb1)");
  boutonsb2 = Inactif<TPanneauBouton>(tabSB, "boutonsb2", "(sb2)");
  boutonsb3 = Inactif<TPanneauBouton>(tabSB, "boutonsb3", "(sb3)");
  boutonsb4 = Inactif<TPanneauBouton>(tabSB, "boutonsb4", "(sb4)");
  boutonsb5 = Inactif<TPanneauBouton>(tabSB, "boutonsb5", "(sb5)");
  boutonsb6 = Inactif<TPanneauBouton>(tabSB, "boutonsb6", "(sb6)");
  boutonsb7 = Inactif<TPanneauBouton>(tabSB, "boutonsb7", "(sb7)");

  Label2 = Nomme(new TEtiquette(QStringLiteral("Label2"), Aide), "Label2");

  valeursEA_ = {valeurEA0, valeurEA1, valeurEA2, valeurEA3,
                valeurEA4, valeurEA5, valeurEA6, valeurEA7};
  nomsEA_ = {labelEA0, Labelea1, Labelea2, Labelea3, Labelea4, Labelea5, Labelea6, Labelea7};
  nomsSA_ = {labelsa0, labelsa1, labelsa2, Labelsa3};
  editionsSA_ = {valeurSA0, valeursA1, valeurSA2, valeurSA3};
  etiquettesEB_ = {Labeleb0, labeleb1, labeleb2, labeleb3, labeleb4, labeleb5, labeleb6, labeleb7};
  panneauxSB_ = {boutonsb0, boutonsb1, boutonsb2, boutonsb3,
                 boutonsb4, boutonsb5, boutonsb6, boutonsb7};
  // Les étiquettes des entrées binaires montrent leur couleur d'état sur toute leur place.
  for (TEtiquette* etiquette : etiquettesEB_) etiquette->setAutoFillBackground(true);
}

// Un événement par contrôle ; SpinEdit1Change n'est relié à rien.
void TForm1::Relie() {
  connect(choixpilote, &QPushButton::clicked, this, &TForm1::choixpiloteClick);
  connect(boutonfichiers, &TPanneauBouton::clic, this, &TForm1::boutonfichiersClick);

  connect(valeurEA0, &TEtiquette::doubleClic, this, &TForm1::valeurEA0DblClick);
  connect(valeurEA1, &TEtiquette::doubleClic, this, &TForm1::valeurEA1DblClick);
  connect(valeurEA2, &TEtiquette::doubleClic, this, &TForm1::valeurEA2DblClick);
  connect(valeurEA3, &TEtiquette::doubleClic, this, &TForm1::valeurEA3DblClick);
  connect(valeurEA4, &TEtiquette::doubleClic, this, &TForm1::valeurEA4DblClick);
  connect(valeurEA5, &TEtiquette::doubleClic, this, &TForm1::valeurEA5DblClick);
  connect(valeurEA6, &TEtiquette::doubleClic, this, &TForm1::valeurEA6DblClick);
  connect(valeurEA7, &TEtiquette::doubleClic, this, &TForm1::valeurEA7DblClick);

  connect(valeurSA0, &QLineEdit::textChanged, this, &TForm1::valeurSA0Change);
  connect(valeursA1, &QLineEdit::textChanged, this, &TForm1::valeursA1Change);
  connect(valeurSA2, &QLineEdit::textChanged, this, &TForm1::valeurSA2Change);
  connect(valeurSA3, &QLineEdit::textChanged, this, &TForm1::valeurSA3Change);

  connect(boutonsb0, &TPanneauBouton::clic, this, &TForm1::boutonsb0Click);
  connect(boutonsb1, &TPanneauBouton::clic, this, &TForm1::boutonsb1Click);
  connect(boutonsb2, &TPanneauBouton::clic, this, &TForm1::boutonsB2Click);
  connect(boutonsb3, &TPanneauBouton::clic, this, &TForm1::Boutonsb3Click);
  connect(boutonsb4, &TPanneauBouton::clic, this, &TForm1::boutonsb4Click);
  connect(boutonsb5, &TPanneauBouton::clic, this, &TForm1::boutonsb5Click);
  connect(boutonsb6, &TPanneauBouton::clic, this, &TForm1::boutonsb6Click);
  connect(boutonsb7, &TPanneauBouton::clic, this, &TForm1::boutonsb7Click);

  // Affichage des pages TabSA et Aide.
  TabSA->installEventFilter(this);
  Aide->installEventFilter(this);
}

void TForm1::choixpiloteClick() { panneau_.choixpiloteClick(); }
void TForm1::Timer1Timer() { panneau_.Timer1Timer(); }
void TForm1::valeurEA0DblClick() { panneau_.valeurEADblClick(0); }
void TForm1::valeurEA1DblClick() { panneau_.valeurEADblClick(1); }
void TForm1::valeurEA2DblClick() { panneau_.valeurEADblClick(2); }
void TForm1::valeurEA3DblClick() { panneau_.valeurEADblClick(3); }
void TForm1::valeurEA4DblClick() { panneau_.valeurEADblClick(4); }
void TForm1::valeurEA5DblClick() { panneau_.valeurEADblClick(5); }
void TForm1::valeurEA6DblClick() { panneau_.valeurEADblClick(6); }
void TForm1::valeurEA7DblClick() { panneau_.valeurEADblClick(7); }
void TForm1::TabSAShow() { panneau_.TabSAShow(); }
void TForm1::boutonsb0Click() { panneau_.boutonsbClick(0); }
void TForm1::boutonsb1Click() { panneau_.boutonsbClick(1); }
void TForm1::boutonsB2Click() { panneau_.boutonsbClick(2); }
void TForm1::Boutonsb3Click() { panneau_.boutonsbClick(3); }
void TForm1::boutonsb4Click() { panneau_.boutonsbClick(4); }
void TForm1::boutonsb5Click() { panneau_.boutonsbClick(5); }
void TForm1::boutonsb6Click() { panneau_.boutonsbClick(6); }
void TForm1::boutonsb7Click() { panneau_.boutonsbClick(7); }
void TForm1::boutonfichiersClick() { panneau_.boutonfichiersClick(); }
void TForm1::valeurSA0Change() { panneau_.valeurSAChange(0); }
void TForm1::valeursA1Change() { panneau_.valeurSAChange(1); }
void TForm1::valeurSA2Change() { panneau_.valeurSAChange(2); }
void TForm1::valeurSA3Change() { panneau_.valeurSAChange(3); }
void TForm1::FormPaint() {}
void TForm1::SpinEdit1Change() { Timer1->setInterval(SpinEdit1->value()); }

void TForm1::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  FormResize();
}

void TForm1::paintEvent(QPaintEvent*) { FormPaint(); }

void TForm1::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  AjusteTailleExterieure();
}

// Un gestionnaire de fenêtres donne les bordures après l'affichage, en déplaçant la fenêtre.
void TForm1::moveEvent(QMoveEvent* evenement) {
  QWidget::moveEvent(evenement);
  AjusteTailleExterieure();
}

// Une fois, tant que l'utilisateur n'a pas changé la taille : l'intérieur perd les bordures
// pour que la taille extérieure soit celle de départ.
void TForm1::AjusteTailleExterieure() {
  const QSize bordures = frameGeometry().size() - size();
  if (tailleExterieureAjustee_ || bordures == QSize(0, 0) || size() != kTailleDepart) return;
  tailleExterieureAjustee_ = true;
  resize(kTailleDepart - bordures);
}

// Une page montrée par le changement de page ou par l'affichage de la fenêtre ; pas au retour
// d'une fenêtre réduite (événement spontané), où la page n'a pas cessé d'être la page active.
bool TForm1::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::Show && !evenement->spontaneous()) {
    if (objet == TabSA) TabSAShow();
    if (objet == Aide) AideShow();
  }
  return QWidget::eventFilter(objet, evenement);
}
