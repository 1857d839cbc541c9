// Enregistrement de chaque marche : attaché au panneau ; une panne montrée hors du tic.
#include <QTimer>

#include <cstdio>

#include "shell/Ulumo1.h"

void TForm1::Enregistre(enregistrement::TReglages reglages) {
  courbes_->FixeEnregistrements(reglages.chemin);
  enregistrement_ = std::make_unique<enregistrement::TEnregistrement>(
      panneau_, std::move(reglages), [this](const std::string& message) {
        std::fprintf(stderr, "lumo : %s\n", message.c_str());
        QTimer::singleShot(0, this, [this, message] { MontreErreur(message); });
      });
}
