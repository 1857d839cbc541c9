/*
 * Stands between the logic and a real window: calls go on to fenetre_, while the title and the
 * channel names are also kept here. A hook can run just before the confirmation box.
 */
#include "monitor/FenetreTemoin.h"

namespace monitor {

using common::TCouleur;
using common::TGenre;

void TFenetreTemoin::FixeTitre(const std::string& titre) {
  titre_ = titre;
  fenetre_.FixeTitre(titre);
}

void TFenetreTemoin::NommeVoie(TGenre genre, int i, const std::string& nom) {
  // Un indice hors des places n'est pas gardé ; la fenêtre en juge comme avant.
  if (i >= 0 && i < common::NbPlaces(genre)) noms_[static_cast<int>(genre)][i] = nom;
  fenetre_.NommeVoie(genre, i, nom);
}

// Le reste passe tel quel.
void TFenetreTemoin::ActiveReglages(bool actif) { fenetre_.ActiveReglages(actif); }
void TFenetreTemoin::ActiveBoutonFichiers(bool actif) { fenetre_.ActiveBoutonFichiers(actif); }
void TFenetreTemoin::MontreBoutonFichiers(const std::string& legende, TCouleur couleur) {
  fenetre_.MontreBoutonFichiers(legende, couleur);
}
void TFenetreTemoin::ActiveVoie(TGenre genre, int i, bool actif) { fenetre_.ActiveVoie(genre, i, actif); }
// State is asked of the window at each call; no copy is held here that could fall behind it.
bool TFenetreTemoin::VoieActive(TGenre genre, int i) const { return fenetre_.VoieActive(genre, i); }
void TFenetreTemoin::AfficheValeurEA(int i, const std::string& texte) { fenetre_.AfficheValeurEA(i, texte); }
std::string TFenetreTemoin::TexteSA(int i) const { return fenetre_.TexteSA(i); }
void TFenetreTemoin::FixeTexteSA(int i, const std::string& texte) { fenetre_.FixeTexteSA(i, texte); }
void TFenetreTemoin::ColoreVoie(TGenre genre, int i, TCouleur couleur) { fenetre_.ColoreVoie(genre, i, couleur); }
std::optional<std::string> TFenetreTemoin::DialogueOuvrir(const std::string& nomPropose) {
  return fenetre_.DialogueOuvrir(nomPropose);
}
void TFenetreTemoin::Confirme(const std::string& texte) {
  // Runs first because the box is modal and Confirme returns once the user has answered. In
  // choixpiloteClick the title and the discovered names have been passed on by then, so titre_ and
  // noms_ already hold them. An empty hook is skipped.
  if (avantConfirmation_) avantConfirmation_();
  fenetre_.Confirme(texte);
}
std::string TFenetreTemoin::DemandeTexte(const std::string& titre, const std::string& invite,
                                         const std::string& propose) {
  return fenetre_.DemandeTexte(titre, invite, propose);
}
void TFenetreTemoin::MontreErreur(const std::string& texte) { fenetre_.MontreErreur(texte); }

}  // namespace monitor
