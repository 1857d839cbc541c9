#include "shell/Ulumo1.h"

#include <climits>
#include <string_view>
#include <tuple>

#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "fenetre/Description.h"
#include "fenetre/Disposition.h"
#include "runtime/Module.h"
#include "shell/TEtiquette.h"
#include "shell/TPanneauBouton.h"
#include "shell/TexteQt.h"

TForm1* Form1 = nullptr;

namespace {

// Onglets aux marges resserrées : les cinq tiennent dans la largeur de départ du classeur.
class TStyleOnglets : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric mesure, const QStyleOption* option,
                  const QWidget* controle) const override {
    if (mesure == PM_TabBarTabHSpace) return 10;
    return QProxyStyle::pixelMetric(mesure, option, controle);
  }
};

const QSize kTailleDepart(fenetre::kLargeurDepart, fenetre::kHauteurDepart);

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), panneau_(*this), courbes_(std::make_unique<web::TCourbes>(panneau_)) {
  Form1 = this;
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(EnQt(fenetre::kTitreDepart));
  QFont police(EnQt(fenetre::kPolice));
  police.setPixelSize(fenetre::kPixelsPolice);
  setFont(police);
  QPalette fond = palette();
  fond.setColor(QPalette::Window, fond.color(QPalette::Button));
  setPalette(fond);

  CreeControles();
  CreeDialogue();
  Relie();
  resize(kTailleDepart);  // corrigée des bordures dès que la plate-forme les connaît
  move(fenetre::kGaucheDepart, fenetre::kHautDepart);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(fenetre::kIntervalleTimer1);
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

// Contrôles de la description commune : nom, légende, état de départ, page.
QWidget* TForm1::CreeControle(const fenetre::TControle& c, QWidget* parent) {
  const QString legende = EnQt(c.legende);
  QWidget* controle = nullptr;
  switch (c.sorte) {
    case fenetre::TSorte::Bouton: controle = new QPushButton(legende, parent); break;
    case fenetre::TSorte::Panneau: controle = new TPanneauBouton(legende, parent); break;
    case fenetre::TSorte::Etiquette: controle = new TEtiquette(legende, parent); break;
    case fenetre::TSorte::Edition: controle = new QLineEdit(legende, parent); break;
    case fenetre::TSorte::SpinEdit: {
      auto* spin = new QSpinBox(parent);
      spin->setRange(INT_MIN, INT_MAX);  // sans limites
      spin->setValue(legende.toInt());
      controle = spin;
      break;
    }
    case fenetre::TSorte::Classeur: controle = new QTabWidget(parent); break;
  }
  controle->setObjectName(EnQt(c.nom));
  controle->setEnabled(c.actif);
  return controle;
}

void TForm1::CreeControles() {
  const fenetre::TDisposition d = fenetre::Dispose(kTailleDepart.width(), kTailleDepart.height());
  std::array<QWidget*, fenetre::kNbPages> pages{};
  for (const fenetre::TControle& c : fenetre::Controles()) {
    QWidget* controle = CreeControle(c, c.surPage ? pages[int(c.page)] : this);
    if (c.sorte == fenetre::TSorte::Classeur) {
      pagecontrol1 = static_cast<QTabWidget*>(controle);
      pagecontrol1->setGeometry(0, 0, d.PW, d.PH);
      auto* style = new TStyleOnglets;
      style->setParent(pagecontrol1);
      pagecontrol1->tabBar()->setStyle(style);
      for (const fenetre::TPageDecrite& p : fenetre::kPages) {
        auto* page = new QWidget;
        page->setObjectName(EnQt(p.nom));
        pagecontrol1->addTab(page, EnQt(p.onglet));
        pages[int(p.page)] = page;
      }
    }
  }
  auto trouve = [this]<class T>(T*& membre, const char* nom) {
    membre = findChild<T*>(QLatin1String(nom));
  };
  trouve(choixpilote, "choixpilote");
  trouve(reglages, "reglages");
  trouve(boutonfichiers, "boutonfichiers");
  trouve(Label1, "Label1");
  trouve(SpinEdit1, "SpinEdit1");
  tabEA = pages[int(fenetre::TPage::tabEA)];
  TabSA = pages[int(fenetre::TPage::TabSA)];
  tabEB = pages[int(fenetre::TPage::tabEB)];
  tabSB = pages[int(fenetre::TPage::tabSB)];
  Aide = pages[int(fenetre::TPage::Aide)];
  pagecontrol1->setCurrentWidget(pages[int(fenetre::kPageDepart)]);
  trouve(Label2, "Label2");

  choixpilote->setGeometry(d.choixpilote.gauche, d.choixpilote.haut, d.choixpilote.largeur,
                           d.choixpilote.hauteur);
  reglages->setGeometry(d.reglages.gauche, d.reglages.haut, d.reglages.largeur,
                        d.reglages.hauteur);
  boutonfichiers->setGeometry(d.boutonfichiers.gauche, d.boutonfichiers.haut,
                              d.boutonfichiers.largeur, d.boutonfichiers.hauteur);
  Label1->move(d.Label1.gauche, d.Label1.haut);
  SpinEdit1->setGeometry(d.SpinEdit1.gauche, d.SpinEdit1.haut, d.SpinEdit1.largeur,
                         d.SpinEdit1.hauteur);

  // Contrôles des voies, par genre et indice.
  auto voie = [this]<class T>(fenetre::TRole role, common::TGenre genre, int i, T*& membre) {
    const fenetre::TControle* c = role == fenetre::TRole::Nom ? fenetre::ControleNom(genre, i)
                                                              : fenetre::ControleValeur(genre, i);
    membre = findChild<T*>(EnQt(c->nom));
  };
  using enum common::TGenre;
  for (int i = 0; i < 8; ++i) {
    voie(fenetre::TRole::Valeur, EA, i, valeursEA_[i]);
    voie(fenetre::TRole::Nom, EA, i, nomsEA_[i]);
    voie(fenetre::TRole::Valeur, EB, i, etiquettesEB_[i]);
    voie(fenetre::TRole::Valeur, SB, i, panneauxSB_[i]);
  }
  for (int i = 0; i < 4; ++i) {
    voie(fenetre::TRole::Nom, SA, i, nomsSA_[i]);
    voie(fenetre::TRole::Valeur, SA, i, editionsSA_[i]);
  }
  std::tie(valeurEA0, valeurEA1, valeurEA2, valeurEA3, valeurEA4, valeurEA5, valeurEA6,
           valeurEA7) = std::tuple_cat(valeursEA_);
  std::tie(labelEA0, Labelea1, Labelea2, Labelea3, Labelea4, Labelea5, Labelea6, Labelea7) =
      std::tuple_cat(nomsEA_);
  std::tie(labelsa0, labelsa1, labelsa2, Labelsa3) = std::tuple_cat(nomsSA_);
  std::tie(valeurSA0, valeursA1, valeurSA2, valeurSA3) = std::tuple_cat(editionsSA_);
  std::tie(Labeleb0, labeleb1, labeleb2, labeleb3, labeleb4, labeleb5, labeleb6, labeleb7) =
      std::tuple_cat(etiquettesEB_);
  std::tie(boutonsb0, boutonsb1, boutonsb2, boutonsb3, boutonsb4, boutonsb5, boutonsb6,
           boutonsb7) = std::tuple_cat(panneauxSB_);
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
void TForm1::valeurSA0Change() { panneau_.valeurSAChange(0, TexteSA(0)); }
void TForm1::valeursA1Change() { panneau_.valeurSAChange(1, TexteSA(1)); }
void TForm1::valeurSA2Change() { panneau_.valeurSAChange(2, TexteSA(2)); }
void TForm1::valeurSA3Change() { panneau_.valeurSAChange(3, TexteSA(3)); }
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
