/*
 * Label that shows its caption as plain text and keeps its own size in step with it. A new
 * caption, placement or font ends in Ajuste, which resizes to the larger of the text size and the
 * placed minimum. Measuring and painting both go through Lignes, so the box fits the lines drawn.
 */
#include "shell/TEtiquette.h"

#include <algorithm>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

TEtiquette::TEtiquette(const QString& legende, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(0);
  setIndent(0);
  FixeLegende(legende);
}

void TEtiquette::FixeLegende(const QString& legende) {
  setText(legende);
  Ajuste();
}

void TEtiquette::Place(int gauche, int haut, int largeur, int hauteur) {
  minimum_ = QSize(std::max(0, largeur), std::max(0, hauteur));
  move(gauche, haut);
  Ajuste();
}

// CR LF pairs go first: the other way round, "a\r\nb" would become three lines instead of two.
QString TEtiquette::Lignes(const QString& texte) {
  QString lignes = texte;
  lignes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lignes.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lignes;
}

QSize TEtiquette::sizeHint() const {
  // QLabel ferait d'un « \r » une espace : la taille se calcule sur les lignes affichées.
  const QMargins marges = contentsMargins();
  return fontMetrics().size(0, Lignes(text())) +
         QSize(marges.left() + marges.right(), marges.top() + marges.bottom());
}

QSize TEtiquette::minimumSizeHint() const { return sizeHint(); }

void TEtiquette::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  drawFrame(&peintre);
  style()->drawItemText(&peintre, contentsRect(), int(alignment()), palette(), isEnabled(),
                        Lignes(text()), foregroundRole());
}

void TEtiquette::mouseDoubleClickEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton) emit doubleClic();
  QLabel::mouseDoubleClickEvent(evenement);
}

void TEtiquette::changeEvent(QEvent* evenement) {
  QLabel::changeEvent(evenement);
  if (evenement->type() == QEvent::FontChange) Ajuste();
}

// Width and height are compared separately: text of 80×15 with a minimum of 100×10 gives 100×15.
void TEtiquette::Ajuste() { resize(sizeHint().expandedTo(minimum_)); }
