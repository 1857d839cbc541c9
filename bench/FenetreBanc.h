// Fenêtre des bancs : n'affiche rien, garde chaque valeur vivante pour l'optimiseur, et ouvre
// le pilote construit qu'on lui nomme.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "monitor/Fenetre.h"

// Lets a benchmark drive a monitor::TPanneau with no screen and no user: display calls cost next
// to nothing and dialogs answer at once, so timings reflect the panel's work.
class FenetreBanc : public monitor::IFenetre {
 public:
  explicit FenetreBanc(std::string pilote = "simulateur") : pilote_(std::move(pilote)) {}

  void FixeTitre(const std::string&) override {}
  void ActiveReglages(bool) override {}
  void ActiveBoutonFichiers(bool) override {}
  void MontreBoutonFichiers(const std::string&, common::TCouleur) override {}
  void ActiveVoie(common::TGenre, int, bool) override {}
  void NommeVoie(common::TGenre, int, const std::string&) override {}
  void AfficheValeurEA(int, const std::string& texte) override { benchmark::DoNotOptimize(texte.data()); }
  void FixeTexteSA(int, const std::string&) override {}
  void ColoreVoie(common::TGenre, int, common::TCouleur) override {}
  // The result is never empty, so opening a driver cannot be cancelled here; the default name
  // gives simulateur.so under LUMO_DOSSIER_PILOTES.
  std::optional<std::string> DialogueOuvrir(const std::string&) override {
    return std::string(LUMO_DOSSIER_PILOTES) + "/" + pilote_ + ".so";
  }
  void Confirme(const std::string&) override {}
  // Hands back the third argument unchanged, so no prompt ever blocks a run.
  std::string DemandeTexte(const std::string&, const std::string&, const std::string& p) override { return p; }
  // Written to stderr, apart from the results printed on stdout.
  void MontreErreur(const std::string& texte) override { std::fprintf(stderr, "erreur : %s\n", texte.c_str()); }

 private:
  std::string pilote_;
};
