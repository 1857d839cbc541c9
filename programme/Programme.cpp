#include "programme/Programme.h"

#include <cstdio>
#include <utility>

#include "enregistrement/Chemin.h"
#include "fenetre/Description.h"
#include "programme/Depart.h"

namespace programme {

// Tout passe à la fenêtre, sauf le dialogue d'ouverture d'un chargement du départ, auquel le
// chemin donné répond.
class TProgramme::TRelais : public monitor::IFenetre {
 public:
  explicit TRelais(monitor::IFenetre& fenetre) : fenetre_(fenetre) {}

  std::optional<std::string> choixImpose;  // réponse du prochain dialogue d'ouverture

  void FixeTitre(const std::string& titre) override { fenetre_.FixeTitre(titre); }
  void ActiveReglages(bool actif) override { fenetre_.ActiveReglages(actif); }
  void ActiveBoutonFichiers(bool actif) override { fenetre_.ActiveBoutonFichiers(actif); }
  void MontreBoutonFichiers(const std::string& legende, common::TCouleur couleur) override {
    fenetre_.MontreBoutonFichiers(legende, couleur);
  }
  void ActiveVoie(common::TGenre genre, int i, bool actif) override { fenetre_.ActiveVoie(genre, i, actif); }
  void NommeVoie(common::TGenre genre, int i, const std::string& nom) override {
    fenetre_.NommeVoie(genre, i, nom);
  }
  void AfficheValeurEA(int i, const std::string& texte) override { fenetre_.AfficheValeurEA(i, texte); }
  void FixeTexteSA(int i, const std::string& texte) override { fenetre_.FixeTexteSA(i, texte); }
  void ColoreVoie(common::TGenre genre, int i, common::TCouleur couleur) override {
    fenetre_.ColoreVoie(genre, i, couleur);
  }
  std::optional<std::string> DialogueOuvrir(const std::string& nomPropose) override {
    if (!choixImpose) return fenetre_.DialogueOuvrir(nomPropose);
    return std::exchange(choixImpose, std::nullopt);
  }
  void Confirme(const std::string& texte) override { fenetre_.Confirme(texte); }
  std::string DemandeTexte(const std::string& titre, const std::string& invite,
                           const std::string& propose) override {
    return fenetre_.DemandeTexte(titre, invite, propose);
  }
  void MontreErreur(const std::string& texte) override { fenetre_.MontreErreur(texte); }

 private:
  monitor::IFenetre& fenetre_;
};

TProgramme::TProgramme(monitor::IFenetre& fenetre, TMontrePanne montrePanne)
    : fenetre_(fenetre),
      montrePanne_(std::move(montrePanne)),
      relais_(std::make_unique<TRelais>(fenetre)),
      panneau_(*relais_),
      courbes_(std::make_unique<web::TCourbes>(panneau_)) {}

TProgramme::~TProgramme() = default;

void TProgramme::Configure(const TOptions& options) {
  partage_ = options.partage;
  if (options.sansEnregistrement) return;
  enregistrement::TReglages reglages;
  reglages.chemin = options.enregistrements.value_or(enregistrement::CheminParDefaut());
  if (options.enregistrementsMax) reglages.tailleMax = *options.enregistrementsMax;
  if (!reglages.chemin.empty()) Enregistre(std::move(reglages));
}

void TProgramme::Demarre(const TOptions& options) {
  if (options.web) {
    // L'adresse, jeton compris, pour l'ouvrir ou la donner aux élèves.
    if (const std::optional<std::string> adresse = DemarreCourbes(options.port)) {
      std::printf("Courbes dans le navigateur : %s\n", adresse->c_str());
      std::fflush(stdout);
    } else {
      Panne(std::string(fenetre::kCourbesImpossibles) + ".");
    }
  }
  if (options.pilote) ChargeAuDepart(*options.pilote);
}

void TProgramme::ChargeAuDepart(const std::string& chemin) {
  relais_->choixImpose = Absolu(chemin);
  panneau_.choixpiloteClick();
}

std::optional<std::string> TProgramme::DemarreCourbes(std::optional<uint16_t> port) {
  return courbes_->Adresse(port, partage_);
}

std::optional<std::string> TProgramme::AdresseAOuvrir(std::string_view ancre) {
  std::optional<std::string> adresse = DemarreCourbes();
  if (!adresse) {
    fenetre_.MontreErreur(std::string(fenetre::kCourbesImpossibles) + ".");
    return std::nullopt;
  }
  return *adresse + std::string(ancre);
}

void TProgramme::Enregistre(enregistrement::TReglages reglages) {
  courbes_->FixeEnregistrements(reglages.chemin);
  enregistrement_ = std::make_unique<enregistrement::TEnregistrement>(
      panneau_, std::move(reglages), [this](const std::string& message) { Panne(message); });
}

void TProgramme::Panne(const std::string& message) {
  std::fprintf(stderr, "lumo : %s\n", message.c_str());
  std::fflush(stderr);
  if (montrePanne_) montrePanne_(message);
}

}  // namespace programme
