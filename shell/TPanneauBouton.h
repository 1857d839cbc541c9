// Panneau en relief qui sert de bouton : légende centrée, couleur de fond, clic.
#pragma once

#include <QLabel>

class TPanneauBouton : public QLabel {
  Q_OBJECT

 public:
  TPanneauBouton(const QString& legende, QWidget* parent);

 signals:
  void clic();

 protected:
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  bool enfonce_ = false;
};
