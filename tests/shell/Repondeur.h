// Répond aux boîtes modales de la vraie fenêtre pendant qu'un essai attend dans exec().
// Chaque réponse porte sur une nouvelle boîte modale ; la réponse note ce qu'elle voit et
// ferme toujours la boîte, pour qu'un essai raté ne reste pas bloqué.
#pragma once

#include <deque>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// Ce qu'une boîte à messages montre.
struct TMessageVu {
  QString titre;
  QString texte;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  QStringList boutons;

  // Relève la boîte ; faux si ce n'est pas une boîte à messages.
  bool Lit(QWidget* boite) {
    auto* message = qobject_cast<QMessageBox*>(boite);
    if (message == nullptr) return false;
    titre = message->windowTitle();
    texte = message->text();
    icone = message->icon();
    for (QAbstractButton* bouton : message->buttons()) boutons << bouton->text();
    return true;
  }
};

class TRepondeur {
 public:
  using TReponse = std::function<void(QWidget* boite)>;

  TRepondeur() {
    minuterie_.setInterval(10);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] { Scrute(); });
    minuterie_.start();
  }

  // Réponses données dans l'ordre aux boîtes modales qui s'ouvrent.
  void Ajoute(TReponse reponse) { reponses_.push_back(std::move(reponse)); }
  int Restantes() const { return int(reponses_.size()); }
  int Donnees() const { return donnees_; }

  // Le bouton d'une boîte à messages dont le texte est donné, nul s'il n'y en a pas.
  static QAbstractButton* Bouton(QWidget* boite, const QString& texte) {
    for (QAbstractButton* bouton : boite->findChildren<QAbstractButton*>())
      if (bouton->text() == texte && bouton->isVisible()) return bouton;
    return nullptr;
  }

 private:
  void Scrute() {
    QWidget* boite = QApplication::activeModalWidget();
    if (boite == nullptr || !boite->isVisible() || reponses_.empty()) return;
    if (boite == derniere_ && derniere_->isVisible()) return;  // pas encore fermée
    TReponse reponse = std::move(reponses_.front());
    reponses_.pop_front();
    derniere_ = boite;
    ++donnees_;
    reponse(boite);
    // Une réponse qui n'a pas fermé sa boîte la fait refuser.
    if (auto* dialogue = qobject_cast<QDialog*>(boite); dialogue && dialogue->isVisible())
      dialogue->reject();
  }

  QTimer minuterie_;
  std::deque<TReponse> reponses_;
  QPointer<QWidget> derniere_;
  int donnees_ = 0;
};
