// Enregistrement de chaque marche : attaché au panneau ; une panne montrée hors du tic, par un
// message posté à la fenêtre.
#include <cstdio>

#include "win32/Ulumo1.h"

void TForm1::Enregistre(enregistrement::TReglages reglages) {
  courbes_->FixeEnregistrements(reglages.chemin);
  enregistrement_ = std::make_unique<enregistrement::TEnregistrement>(
      panneau_, std::move(reglages), [this](const std::string& message) {
        std::fprintf(stderr, "lumo : %s\n", message.c_str());
        std::fflush(stderr);
        messagesEnregistrement_.push_back(message);
        PostMessageW(hwnd_, kWmEnregistrement, 0, 0);
      });
}

void TForm1::OnEnregistrement() {
  while (!messagesEnregistrement_.empty()) {
    const std::string message = std::move(messagesEnregistrement_.front());
    messagesEnregistrement_.pop_front();
    MontreErreur(message);
  }
}
