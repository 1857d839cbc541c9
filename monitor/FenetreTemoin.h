// Fenêtre témoin : passe chaque appel à la vraie fenêtre, tel quel et dans le même ordre, et
// garde au passage le titre et les noms que la découverte des voies lui donne.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "common/Fenetre.h"

namespace monitor {

class TFenetreTemoin : public common::IFenetre {
 public:
  explicit TFenetreTemoin(common::IFenetre& fenetre) : fenetre_(fenetre) {}

  // Début d'un chargement : le titre repart de rien (un pilote sans stddetail n'en donne pas).
  void NouveauChargement() { titre_.clear(); }
  // Appelé quand la séquence demande la confirmation de fin de chargement, avant la boîte :
  // les voies sont découvertes et déjà scrutées pendant qu'elle attend.
  void FixeAvantConfirmation(std::function<void()> avant) { avantConfirmation_ = std::move(avant); }
  const std::string& Titre() const { return titre_; }
  // Dernier nom donné à la voie ; une page que la découverte laisse telle quelle garde les
  // noms du chargement précédent, comme les étiquettes de la fenêtre.
  const std::string& Nom(common::TGenre genre, int i) const {
    return noms_.at(static_cast<int>(genre)).at(i);
  }

  void FixeTitre(const std::string& titre) override;
  void ActiveReglages(bool actif) override;
  void ActiveBoutonFichiers(bool actif) override;
  void MontreBoutonFichiers(const std::string& legende, common::TCouleur couleur) override;
  void ActiveVoie(common::TGenre genre, int i, bool actif) override;
  bool VoieActive(common::TGenre genre, int i) const override;
  void NommeVoie(common::TGenre genre, int i, const std::string& nom) override;
  void AfficheValeurEA(int i, const std::string& texte) override;
  std::string TexteSA(int i) const override;
  void FixeTexteSA(int i, const std::string& texte) override;
  void ColoreVoie(common::TGenre genre, int i, common::TCouleur couleur) override;
  std::optional<std::string> DialogueOuvrir(const std::string& nomPropose) override;
  void Confirme(const std::string& texte) override;
  std::string DemandeTexte(const std::string& titre, const std::string& invite,
                           const std::string& propose) override;
  void MontreErreur(const std::string& texte) override;

 private:
  common::IFenetre& fenetre_;
  std::function<void()> avantConfirmation_;
  std::string titre_;
  std::array<std::array<std::string, 8>, 4> noms_;  // [genre][indice]
};

}  // namespace monitor
