// La vraie fenêtre Win32 tient le contrat commun des fenêtres (support/ContratFenetre) : lue
// par ses contrôles, les frappes réelles, les changements d'édition comptés par leur EN_CHANGE.
#include <array>
#include <string>
#include <vector>

#include "EssaiFenetre.h"
#include "Espion.h"
#include "fenetre/Description.h"
#include "support/ContratFenetre.h"
#include "win32/Larges.h"

using common::TGenre;

namespace {

const COLORREF kLime = RGB(0, 255, 0);

// Answers the contract from the window's real controls, looked up by name at each call, so nothing
// goes stale here; Active is the exception and asks the form.
class TemoinWin32 : public support::TTemoinFenetre {
 public:
  TemoinWin32(TForm1& fenetre, std::function<bool(int)> montreOnglet)
      : fenetre_(fenetre), espion_(fenetre.Handle()), montreOnglet_(std::move(montreOnglet)) {}
  monitor::IFenetre& Fenetre() override { return fenetre_; }
  bool Active(TGenre genre, int i) const override { return fenetre_.VoieActive(genre, i); }
  bool NomActif(TGenre genre, int i) const override {
    return IsWindowEnabled(Controle(fenetre::ControleNom(genre, i))) != FALSE;
  }
  std::string Nom(TGenre genre, int i) const override { return Texte(Controle(fenetre::ControleNom(genre, i))); }
  std::string Valeur(TGenre genre, int i) const override {
    return Texte(Controle(fenetre::ControleValeur(genre, i)));
  }
  // Where the colour is read depends on the genre: SB is a panel, EA and EB are labels, and SA is
  // not read at all and keeps the button face. A colour other than lime comes back as FaceBouton.
  common::TCouleur Couleur(TGenre genre, int i) const override {
    const HWND controle = Controle(fenetre::ControleValeur(genre, i));
    COLORREF fond = GetSysColor(COLOR_BTNFACE);
    if (genre == TGenre::SB) fond = FondPanneau(controle);
    else if (genre != TGenre::SA) fond = FondEtiquette(controle);
    return fond == kLime ? common::TCouleur::Lime : common::TCouleur::FaceBouton;
  }
  std::string Titre() const override { return Texte(fenetre_.Handle()); }
  bool ReglagesActif() const override { return Actif(ParNom(fenetre_.Handle(), "reglages")); }
  bool FichiersActif() const override { return Actif(Fichiers()); }
  std::string LegendeFichiers() const override { return Texte(Fichiers()); }
  common::TCouleur CouleurFichiers() const override {
    return FondPanneau(Fichiers()) == kLime ? common::TCouleur::Lime : common::TCouleur::FaceBouton;
  }
  // Clic réel sur l'édition, tout son texte choisi, puis les touches.
  void Tape(int k, const std::string& texte) override {
    if (!montreOnglet_(1)) return;
    const HWND edition = Controle(fenetre::ControleValeur(TGenre::SA, k));
    Clic(edition);
    Digere();
    // A disabled edit cannot take the focus, so waiting for it would just use up the delay. The
    // keys are sent in both cases.
    if (IsWindowEnabled(edition)) {
      Attend([&] { return GetFocus() == edition; });
      SendMessageW(edition, EM_SETSEL, 0, -1);
    }
    Tape(EnLarge(texte));
    Digere();
  }
  std::vector<std::string> Changements() override {
    // Keys still in the queue have not raised their EN_CHANGE yet and would be missed by the
    // count.
    Digere();
    std::vector<std::string> changements;
    for (int k = 0; k < 4; ++k) {
      const int total = espion_.Commandes(fenetre::kIdValeurSA + k, EN_CHANGE);
      const std::string texte = Valeur(TGenre::SA, k);
      // Adds one entry per change since the previous call: with vus_[2] at 3, a total of 5 and the
      // text "12", "2:12" is added twice. Entries carry the present text, not the one at each
      // change, and are grouped by output, not by time.
      for (; vus_[k] < total; ++vus_[k]) changements.push_back(std::to_string(k) + ":" + texte);
    }
    return changements;
  }

 private:
  HWND Fichiers() const { return ParNom(fenetre_.Handle(), "boutonfichiers"); }
  HWND Controle(const fenetre::TControle* c) const { return ParNom(fenetre_.Handle(), c->nom); }
  // The member name Tape hides the global function, so the one-argument call in the override needs
  // this overload to reach it.
  static void Tape(const std::wstring& texte) { ::Tape(texte); }

  TForm1& fenetre_;
  TEspion espion_;
  std::function<bool(int)> montreOnglet_;
  std::array<int, 4> vus_{};
};

class Contrat : public EssaiFenetre {};

TEST_F(Contrat, TientLeContratDesFenetres) {
  TemoinWin32 temoin(*fenetre, [this](int n) { return MontreOnglet(n); });
  // Comparing with an empty list makes a failure print the faults themselves.
  EXPECT_EQ(support::FautesDuContrat(temoin), std::vector<std::string>{});
}

}  // namespace
