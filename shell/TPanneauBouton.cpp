/*
 * Makes a framed label act as a push button: a left press arms enfonce_, and the release emits
 * clic() only if the press was armed and the pointer is still inside.
 */
#include "shell/TPanneauBouton.h"

#include <QMouseEvent>

TPanneauBouton::TPanneauBouton(const QString& legende, QWidget* parent) : QLabel(legende, parent) {
  setTextFormat(Qt::PlainText);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
}

void TPanneauBouton::mousePressEvent(QMouseEvent* evenement) {
  enfonce_ = evenement->button() == Qt::LeftButton;
  QLabel::mousePressEvent(evenement);
}

// Le clic part au relâchement du bouton gauche sur le panneau, comme pour un bouton.
void TPanneauBouton::mouseReleaseEvent(QMouseEvent* evenement) {
  const bool clique = enfonce_ && evenement->button() == Qt::LeftButton &&
                      rect().contains(evenement->position().toPoint());
  enfonce_ = false;
  QLabel::mouseReleaseEvent(evenement);
  // Emitted last, so a handler that opens a modal box finds the panel already disarmed.
  if (clique) emit clic();
}
