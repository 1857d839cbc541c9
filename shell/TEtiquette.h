// Étiquette qui se taille sur son texte, avec un double clic.
#pragma once

#include <QLabel>

class TEtiquette : public QLabel {
  Q_OBJECT

 public:
  TEtiquette(const QString& legende, QWidget* parent);

  // Nouvelle légende ; l'étiquette se retaille aussitôt.
  void FixeLegende(const QString& legende);
  // Place donnée par la disposition : la taille demandée est un minimum (0 = non fixée),
  // l'étiquette grandit au-delà quand son texte le demande.
  void Place(int gauche, int haut, int largeur, int hauteur);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Un retour chariot, un saut de ligne ou les deux à la suite commencent une ligne.
  static QString Lignes(const QString& texte);

 signals:
  void doubleClic();

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  void Ajuste();

  QSize minimum_{0, 0};
};
