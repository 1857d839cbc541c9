// Fenêtre en mémoire pour les essais : garde l'état des contrôles, note chaque appel et répond
// aux dialogues depuis des files que l'essai remplit.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "monitor/Fenetre.h"

namespace support {

// Les contrôles d'une voie : nom (étiquette, ou panneau pour SB), valeur (étiquette EA,
// édition SA), état actif, couleur (EB, SB).
struct TVoieMemoire {
  std::string nom;
  std::string valeur;
  bool actif = false;
  common::TCouleur couleur = common::TCouleur::FaceBouton;
  bool operator==(const TVoieMemoire&) const = default;
};

// Tout ce que la fenêtre montre ; comparable d'un instant à l'autre (« rien n'a changé »).
struct TEtatFenetre {
  std::string titre;
  bool reglagesActif = false;
  bool boutonFichiersActif = false;
  std::string legendeBoutonFichiers;
  common::TCouleur couleurBoutonFichiers = common::TCouleur::FaceBouton;
  std::array<std::array<TVoieMemoire, 8>, 4> voies;  // [genre][indice] ; SA : 0 à 3 seulement
  bool operator==(const TEtatFenetre&) const = default;
};

void PrintTo(const TVoieMemoire& voie, std::ostream* flux);
void PrintTo(const TEtatFenetre& etat, std::ostream* flux);

class FenetreMemoire : public monitor::IFenetre {
 public:
  // Les contrôles tels que la fenêtre les a au démarrage : légendes d'origine, tout désactivé.
  FenetreMemoire();
  // Une réponse prévue et jamais demandée est une faute de l'essai : le dialogue attendu
  // n'est pas venu.
  ~FenetreMemoire() override;

  // --- Ce que la fenêtre montre.
  TEtatFenetre etat;
  const TVoieMemoire& Voie(common::TGenre genre, int i) const;

  // --- Ce que la fenêtre a reçu, dans l'ordre : chaque appel « Nom(arguments) » au journal,
  // le nom proposé à chaque dialogue d'ouverture, les textes des boîtes.
  std::vector<std::string> journal;
  std::vector<std::string> nomsProposes;
  std::vector<std::string> confirmations;
  std::vector<std::string> erreurs;
  struct TDemande {
    std::string titre, invite, propose;
  };
  std::vector<TDemande> demandes;

  // --- Réponses des dialogues, prises dans l'ordre ; un dialogue sans réponse prévue est
  // une faute de l'essai (il répond alors « annuler »).
  void RepondOuvrir(std::string chemin) { reponsesOuvrir_.emplace_back(std::move(chemin)); }
  void AnnuleOuvrir() { reponsesOuvrir_.emplace_back(std::nullopt); }
  void RepondTexte(std::string texte) { reponsesTexte_.emplace_back(std::move(texte)); }
  void AnnuleTexte() { reponsesTexte_.emplace_back(std::nullopt); }  // « Annuler »

  // Un appel hors des places, ou une couleur de voie analogique, est une faute de la logique
  // essayée, signalée ; le contrat des fenêtres, qui les essaie exprès, l'éteint. La fenêtre
  // n'en fait rien, comme la vraie.
  bool signaleAppelsInvalides = true;

  // --- Événements.
  // Changement de l'édition SA i, avec son nouveau texte, levé par FixeTexteSA avec un texte
  // différent et par Tape.
  std::function<void(int, const std::string&)> changementSA;
  // Appelé dans chaque dialogue modal, avant sa réponse : les tics de la boucle imbriquée.
  std::function<void()> pendantDialogue;
  // Frappe de l'utilisateur dans l'édition SA i : sans effet quand elle est désactivée.
  void Tape(int i, const std::string& texte);

  // --- IFenetre.
  void FixeTitre(const std::string& titre) override;
  void ActiveReglages(bool actif) override;
  void ActiveBoutonFichiers(bool actif) override;
  void MontreBoutonFichiers(const std::string& legende, common::TCouleur couleur) override;
  void ActiveVoie(common::TGenre genre, int i, bool actif) override;
  bool VoieActive(common::TGenre genre, int i) const;
  void NommeVoie(common::TGenre genre, int i, const std::string& nom) override;
  void AfficheValeurEA(int i, const std::string& texte) override;
  std::string TexteSA(int i) const;
  void FixeTexteSA(int i, const std::string& texte) override;
  void ColoreVoie(common::TGenre genre, int i, common::TCouleur couleur) override;
  std::optional<std::string> DialogueOuvrir(const std::string& nomPropose) override;
  void Confirme(const std::string& texte) override;
  std::string DemandeTexte(const std::string& titre, const std::string& invite,
                           const std::string& propose) override;
  void MontreErreur(const std::string& texte) override;

 private:
  TVoieMemoire& VoieModifiable(common::TGenre genre, int i);
  void Note(const std::string& appel);
  void Dialogue();

  std::deque<std::optional<std::string>> reponsesOuvrir_;
  std::deque<std::optional<std::string>> reponsesTexte_;
  TVoieMemoire horsPlace_;  // rend un contrôle après une faute d'indice
};

// Nom d'un genre, « EA », « SA », « EB », « SB ».
using common::NomGenre;

}  // namespace support
