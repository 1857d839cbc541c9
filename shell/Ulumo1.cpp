/*
 * Builds the main window from the shared description and wires it to its handlers. The constructor
 * creates controls and pages, binds them to the named members, connects the events listed in
 * kGestionnaires, then starts Timer1. controles_ is indexed by fenetre::Rang and pages_ by page
 * number; both must be filled before Relie reads them. From then on Qt events drive the window: a
 * resize lays everything out again through FormResize, show and move events correct the outer size
 * once, and eventFilter calls the handler of a page that becomes visible.
 */
#include "shell/Ulumo1.h"

#include <climits>
#include <initializer_list>
#include <string_view>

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

// Serves both as the outer size to reach and, in AjusteTailleExterieure, as the sign that the
// inner size has not been changed yet.
const QSize kTailleDepart(fenetre::kLargeurDepart, fenetre::kHauteurDepart);

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      programme_(*this, [this](const std::string& message) {
        // The zero timer delays the box until control is back in the event loop, so no modal loop
        // starts inside the call that reports the failure. With this as context, a pending message
        // is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this, message] { MontreErreur(message); });
      }) {
  Form1 = this;
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(EnQt(fenetre::kTitreDepart));
  QFont police(EnQt(fenetre::kPolice));
  police.setPixelSize(fenetre::kPixelsPolice);
  setFont(police);
  QPalette fond = palette();
  // The window takes the button colour, the same role that Colore gives back to a channel that is
  // no longer lime.
  fond.setColor(QPalette::Window, fond.color(QPalette::Button));
  setPalette(fond);

  // Relie casts and connects what CreeControles stored, so it has to come after it.
  CreeControles();
  CreeDialogue();
  Relie();
  resize(kTailleDepart);  // corrigée des bordures dès que la plate-forme les connaît
  move(fenetre::kGaucheDepart, fenetre::kHautDepart);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(fenetre::kIntervalleTimer1);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();

  runtime::FixePresentateurFatal(&TForm1::PresenteFatal);
  choixpilote->setFocus();
}

TForm1::~TForm1() {
  // Timer1 is a child, deleted by the QWidget destructor only after programme_ is gone; stopping
  // it here keeps a tick from reaching a destroyed programme.
  Timer1->stop();
  // A window that is no longer the one in Form1 leaves the global and the fatal presenter alone,
  // since they then serve another window.
  if (Form1 == this) {
    runtime::FixePresentateurFatal(nullptr);
    Form1 = nullptr;
  }
}

// Contrôles de la description commune : nom, légende, état de départ, page.
QWidget* TForm1::CreeControle(const fenetre::TControle& c, QWidget* parent) {
  const QString legende = EnQt(c.legende);
  QWidget* controle = nullptr;
  // Each sort needs its case: without one, controle stays null and is dereferenced just after the
  // switch.
  switch (c.sorte) {
    case fenetre::TSorte::Bouton: controle = new QPushButton(legende, parent); break;
    case fenetre::TSorte::Panneau: controle = new TPanneauBouton(legende, parent); break;
    case fenetre::TSorte::Etiquette: controle = new TEtiquette(legende, parent); break;
    case fenetre::TSorte::Edition: controle = new QLineEdit(legende, parent); break;
    case fenetre::TSorte::SpinEdit: {
      auto* spin = new QSpinBox(parent);
      // Must precede setValue, which clamps to the current range (0 to 99 by default). A legend
      // that is not a number gives 0.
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
  for (const fenetre::TControle& c : fenetre::Controles()) {
    // The tab widget has to come before the controls of its pages in the description, because
    // pages_ is filled when it is met; until then the parent would be null.
    QWidget* controle = CreeControle(c, c.surPage ? pages_[int(c.page)] : this);
    controles_[fenetre::Rang(c.id)] = controle;
    if (c.sorte == fenetre::TSorte::Classeur) {
      auto* classeur = static_cast<QTabWidget*>(controle);
      auto* style = new TStyleOnglets;
      // setStyle does not take ownership, so the tab widget is made the parent and deletes the
      // style with itself.
      style->setParent(classeur);
      classeur->tabBar()->setStyle(style);
      for (const fenetre::TPageDecrite& p : fenetre::kPages) {
        auto* page = new QWidget;
        page->setObjectName(EnQt(p.nom));
        classeur->addTab(page, EnQt(p.onglet));
        pages_[int(p.page)] = page;
      }
    }
    // Les étiquettes des entrées binaires montrent leur couleur d'état sur toute leur place.
    if (c.genre == common::TGenre::EB && c.role != fenetre::TRole::Aucun)
      controle->setAutoFillBackground(true);
  }

  // Les contrôles sous leurs noms.
  using namespace fenetre;
  Lie({&choixpilote}, kIdChoixpilote);
  Lie({&reglages}, kIdReglages);
  Lie({&boutonfichiers}, kIdBoutonfichiers);
  Lie({&Label1}, kIdLabel1);
  Lie({&SpinEdit1}, kIdSpinEdit1);
  Lie({&pagecontrol1}, kIdPagecontrol1);
  Lie({&Label2}, kIdLabel2);
  Lie({&valeurEA0, &valeurEA1, &valeurEA2, &valeurEA3, &valeurEA4, &valeurEA5, &valeurEA6,
       &valeurEA7},
      kIdValeurEA);
  Lie({&labelEA0, &Labelea1, &Labelea2, &Labelea3, &Labelea4, &Labelea5, &Labelea6, &Labelea7},
      kIdNomEA);
  Lie({&labelsa0, &labelsa1, &labelsa2, &Labelsa3}, kIdNomSA);
  Lie({&valeurSA0, &valeursA1, &valeurSA2, &valeurSA3}, kIdValeurSA);
  Lie({&Labeleb0, &labeleb1, &labeleb2, &labeleb3, &labeleb4, &labeleb5, &labeleb6, &labeleb7},
      kIdEtiquetteEB);
  Lie({&boutonsb0, &boutonsb1, &boutonsb2, &boutonsb3, &boutonsb4, &boutonsb5, &boutonsb6,
       &boutonsb7},
      kIdPanneauSB);
  tabEA = pages_[int(TPage::tabEA)];
  TabSA = pages_[int(TPage::TabSA)];
  tabEB = pages_[int(TPage::tabEB)];
  tabSB = pages_[int(TPage::tabSB)];
  Aide = pages_[int(TPage::Aide)];

  pagecontrol1->setCurrentWidget(pages_[int(kPageDepart)]);
  // A hidden window receives its resize event only when shown, so this first layout gives the
  // controls their places until then.
  Pose(Dispose(kTailleDepart.width(), kTailleDepart.height()));
}

template <class T>
void TForm1::Lie(std::initializer_list<T**> membres, int premier) {
  int id = premier;
  // Identifiers are handed out in list order: valeurEA3, fourth in its list, gets kIdValeurEA + 3.
  // The cast is unchecked, so both the order of the list and the type of its members must match
  // the description.
  for (T** membre : membres) *membre = static_cast<T*>(Controle(id++));
}

QWidget* TForm1::Controle(int id) const {
  const int rang = fenetre::Rang(id);
  // A negative rank means an identifier absent from the description.
  return rang >= 0 ? controles_[rang] : nullptr;
}

// Chaque événement décrit, sur le signal de sa sorte de contrôle ; les pages qui ont un
// gestionnaire d'affichage sont suivies par eventFilter.
void TForm1::Relie() {
  using fenetre::TEvenement, fenetre::TSorte;
  for (const fenetre::TLien<TForm1>& lien : fenetre::kGestionnaires<TForm1>) {
    // Dereferenced without a test: every identifier in kGestionnaires must exist in the
    // description.
    const fenetre::TControle& c = *fenetre::Controle(lien.id);
    QWidget* controle = Controle(lien.id);
    // Takes no argument, so the same lambda fits clicked(bool), textChanged(QString) and the
    // signals without parameters. The member pointer is copied into it and stays valid after the
    // loop.
    const auto appel = [this, gestionnaire = lien.gestionnaire] { (this->*gestionnaire)(); };
    switch (c.evenement) {
      case TEvenement::Clic:
        // The sort picks the cast: a Clic event on anything but a Bouton is taken to be on a
        // TPanneauBouton.
        if (c.sorte == TSorte::Bouton)
          connect(static_cast<QPushButton*>(controle), &QPushButton::clicked, this, appel);
        else
          connect(static_cast<TPanneauBouton*>(controle), &TPanneauBouton::clic, this, appel);
        break;
      case TEvenement::DoubleClic:
        connect(static_cast<TEtiquette*>(controle), &TEtiquette::doubleClic, this, appel);
        break;
      case TEvenement::Change:
        connect(static_cast<QLineEdit*>(controle), &QLineEdit::textChanged, this, appel);
        break;
      case TEvenement::Aucun: break;
    }
  }
  for (const fenetre::TLienPage<TForm1>& lien : fenetre::kGestionnairesPages<TForm1>)
    pages_[int(lien.page)]->installEventFilter(this);
}

void TForm1::FormPaint() {}
void TForm1::SpinEdit1Change() { Timer1->setInterval(SpinEdit1->value()); }

void TForm1::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  // frameGeometry() feeds the layout, so the places depend on the outer size, not on the size
  // carried by the event.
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
  // Zero as long as the platform has not reported the frame. With a frame adding 10 by 40 pixels,
  // the inner size becomes the starting width less 10 and the starting height less 40.
  const QSize bordures = frameGeometry().size() - size();
  if (tailleExterieureAjustee_ || bordures == QSize(0, 0) || size() != kTailleDepart) return;
  // Without this flag, a user who later brought the window back to exactly the starting size would
  // see it shrink again.
  tailleExterieureAjustee_ = true;
  resize(kTailleDepart - bordures);
}

// Une page montrée par le changement de page ou par l'affichage de la fenêtre ; pas au retour
// d'une fenêtre réduite (événement spontané), où la page n'a pas cessé d'être la page active.
bool TForm1::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::Show && !evenement->spontaneous()) {
    for (const fenetre::TLienPage<TForm1>& lien : fenetre::kGestionnairesPages<TForm1>)
      if (objet == pages_[int(lien.page)]) (this->*lien.gestionnaire)();
  }
  // The event is only observed here; the base result lets the page handle its own show event as
  // usual.
  return QWidget::eventFilter(objet, evenement);
}
