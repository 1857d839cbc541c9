// La fenêtre en mémoire suit les règles de la vraie : les essais des autres couches s'y fient.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/ContratFenetre.h"
#include "support/FenetreMemoire.h"

namespace {

using common::TGenre;
using support::FenetreMemoire;

// The cases share one window and run in order, so each starts from the text the previous one left:
// the second is a repeat only because the first already put "   1.50000" in channel 1.
TEST(FenetreMemoire, UnTexteDifferentLeveLeChangementUneFrappeSurEditionInactiveNon) {
  FenetreMemoire fenetre;
  std::vector<std::string> changes;
  // The callback ignores the text it is handed and reads the edit back through TexteSA, so an
  // entry matches only if the new text is already stored when the change is raised.
  fenetre.changementSA = [&](int k, const std::string&) { changes.push_back(std::to_string(k) + fenetre.TexteSA(k)); };
  const struct {
    const char* cas;
    bool parProgramme;  // sinon frappe de l'utilisateur
    int k;
    std::string texte;
    // Whether exactly one change must be raised; otherwise none may be.
    bool change;
  } pas[] = {
      {"texte posé sur édition inactive", true, 1, "   1.50000", true},
      {"même texte", true, 1, "   1.50000", false},
      {"frappe sur édition inactive", false, 1, "7", false},
      {"texte de départ reposé", true, 2, "valeurSA2", false},
  };
  for (const auto& p : pas) {
    SCOPED_TRACE(p.cas);
    changes.clear();
    p.parProgramme ? fenetre.FixeTexteSA(p.k, p.texte) : fenetre.Tape(p.k, p.texte);
    EXPECT_EQ(changes.size(), p.change ? 1u : 0u);
    if (p.change) {
      EXPECT_EQ(changes[0], std::to_string(p.k) + p.texte);  // texte déjà en place
    }
  }
  // Typing "7" was ignored while channel 1 was inactive. Once the channel is active the same
  // keystroke is reported, as "17": channel 1 followed by text "7".
  fenetre.ActiveVoie(TGenre::SA, 1, true);
  changes.clear();
  fenetre.Tape(1, "7");
  EXPECT_EQ(changes, std::vector<std::string>{"17"});
}

// Answers are queued before any dialogue opens and are used up in order, one per call, so the
// calls below must follow the order of the queue.
TEST(FenetreMemoire, DialoguesReponduDepuisLesFilesEtTicsPendantChacun) {
  FenetreMemoire fenetre;
  int tics = 0;
  fenetre.pendantDialogue = [&] { ++tics; };
  fenetre.RepondOuvrir("/tmp/pilote.so");
  fenetre.AnnuleOuvrir();
  fenetre.RepondTexte("2*x");
  fenetre.AnnuleTexte();

  EXPECT_EQ(fenetre.DialogueOuvrir(""), std::optional<std::string>("/tmp/pilote.so"));
  EXPECT_EQ(fenetre.DialogueOuvrir("/tmp/pilote.so"), std::nullopt);
  EXPECT_EQ(fenetre.DemandeTexte("Fonction de transformation EA0", "f(x)=", "x"), "2*x");
  // A cancelled text prompt gives back the proposed text, here "x+1", whereas a cancelled open
  // dialogue gives nullopt.
  EXPECT_EQ(fenetre.DemandeTexte("Fonction de transformation EA0", "f(x)=", "x+1"), "x+1");
  fenetre.Confirme("un");
  fenetre.MontreErreur("Disque plein.");
  fenetre.Confirme("deux");

  // Two open dialogues, two text prompts, two confirmations and one error make seven; messages
  // that need no queued answer count as well.
  EXPECT_EQ(tics, 7);
  EXPECT_EQ(fenetre.nomsProposes, (std::vector<std::string>{"", "/tmp/pilote.so"}));
  EXPECT_EQ(fenetre.demandes.at(1).propose, "x+1");
  EXPECT_EQ(fenetre.confirmations, (std::vector<std::string>{"un", "deux"}));
  EXPECT_EQ(fenetre.erreurs, std::vector<std::string>{"Disque plein."});
}

TEST(FenetreMemoire, EtatDeDepartCommeLaFenetre) {
  const FenetreMemoire fenetre;
  EXPECT_EQ(fenetre.etat.titre,
            "Lumo : Visualisation de l'état d'appareils de mesure et de commande");
  EXPECT_EQ(fenetre.etat.legendeBoutonFichiers, "fichiers inactifs");
  EXPECT_FALSE(fenetre.etat.reglagesActif || fenetre.etat.boutonFichiersActif);
  const struct {
    TGenre genre;
    int i;
    support::TVoieMemoire voie;
  } cas[] = {
      {TGenre::EA, 0, {"  ea0", "valeurEA0"}},
      {TGenre::EA, 7, {" ea7", "valeurEA7"}},
      {TGenre::SA, 3, {"labelsa3", "valeurSA3"}},
      {TGenre::EB, 0, {"eb0", ""}},
      {TGenre::SB, 5, {"(sb5)", ""}},
  };
  // Each case gives only the two texts, so anything else the comparison covers must still hold its
  // default value.
  for (const auto& c : cas)
    EXPECT_EQ(fenetre.Voie(c.genre, c.i), c.voie) << support::NomGenre(c.genre) << c.i;
}

}  // namespace

namespace {

// La fenêtre en mémoire vue par le contrat commun des fenêtres.
class TemoinMemoire : public support::TTemoinFenetre {
 public:
  // The callback captures this, so the witness must stay at the same address for as long as its
  // window can raise changes.
  TemoinMemoire() {
    fenetre_.signaleAppelsInvalides = false;
    fenetre_.changementSA = [this](int k, const std::string& texte) {
      changements_.push_back(std::to_string(k) + ":" + texte);
    };
  }
  monitor::IFenetre& Fenetre() override { return fenetre_; }
  bool Active(TGenre genre, int i) const override { return fenetre_.Voie(genre, i).actif; }
  // Name and value share one active flag in memory, so this always agrees with Active.
  bool NomActif(TGenre genre, int i) const override { return fenetre_.Voie(genre, i).actif; }
  std::string Nom(TGenre genre, int i) const override {
    // Pour EB et SB, un seul contrôle : son texte est le nom.
    return fenetre_.Voie(genre, i).nom;
  }
  // EA and SA keep their value apart from their name. For EB and SB the single control's text
  // serves as both, so Valeur and Nom return the same string.
  std::string Valeur(TGenre genre, int i) const override {
    return genre == TGenre::EA || genre == TGenre::SA ? fenetre_.Voie(genre, i).valeur
                                                      : fenetre_.Voie(genre, i).nom;
  }
  common::TCouleur Couleur(TGenre genre, int i) const override { return fenetre_.Voie(genre, i).couleur; }
  std::string Titre() const override { return fenetre_.etat.titre; }
  bool ReglagesActif() const override { return fenetre_.etat.reglagesActif; }
  bool FichiersActif() const override { return fenetre_.etat.boutonFichiersActif; }
  std::string LegendeFichiers() const override { return fenetre_.etat.legendeBoutonFichiers; }
  common::TCouleur CouleurFichiers() const override { return fenetre_.etat.couleurBoutonFichiers; }
  void Tape(int k, const std::string& texte) override { fenetre_.Tape(k, texte); }
  // Hands over the changes gathered since the last call and leaves the list empty, so no change is
  // returned twice.
  std::vector<std::string> Changements() override { return std::exchange(changements_, {}); }

 private:
  FenetreMemoire fenetre_;
  std::vector<std::string> changements_;
};

// The contract returns its faults as a list of texts; comparing it with an empty list makes a
// failure print each broken rule.
TEST(FenetreMemoire, TientLeContratDesFenetres) {
  TemoinMemoire temoin;
  EXPECT_EQ(support::FautesDuContrat(temoin), std::vector<std::string>{});
}

}  // namespace
