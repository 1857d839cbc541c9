// Frontière entre la logique et la fenêtre : la fenêtre montre ce que le panneau lui donne et
// lui rapporte les gestes de l'utilisateur ; la logique ne l'interroge jamais. TForm1 la
// réalise avec Qt et avec Win32, les tests en mémoire. Règles que toute réalisation respecte :
// - FixeTexteSA avec un texte différent de celui de l'édition lève son événement de changement,
//   comme une frappe, avec le nouveau texte ; le même texte ne lève rien ;
// - un contrôle désactivé ne lève aucun événement de l'utilisateur.
#pragma once

#include <optional>
#include <string>

#include "common/Voies.h"

namespace monitor {

class IFenetre {
 public:
  virtual ~IFenetre() = default;

  // Fenêtre et colonne de commandes.
  virtual void FixeTitre(const std::string& titre) = 0;
  virtual void ActiveReglages(bool actif) = 0;
  virtual void ActiveBoutonFichiers(bool actif) = 0;
  virtual void MontreBoutonFichiers(const std::string& legende, common::TCouleur couleur) = 0;

  // Contrôles des voies. ActiveVoie agit sur tous les contrôles de la voie (nom et valeur).
  virtual void ActiveVoie(common::TGenre genre, int i, bool actif) = 0;
  virtual void NommeVoie(common::TGenre genre, int i, const std::string& nom) = 0;
  virtual void AfficheValeurEA(int i, const std::string& texte) = 0;
  virtual void FixeTexteSA(int i, const std::string& texte) = 0;
  virtual void ColoreVoie(common::TGenre genre, int i, common::TCouleur couleur) = 0;  // EB et SB

  // Dialogues modaux (boucle de messages imbriquée : les tics continuent).
  // Ouvrir : part du dossier de travail courant, propose le dernier nom choisi ;
  // rend le chemin choisi, ou rien si l'utilisateur annule.
  virtual std::optional<std::string> DialogueOuvrir(const std::string& nomPropose) = 0;
  // « Confirmation », icône de question, un seul bouton « &Oui ».
  virtual void Confirme(const std::string& texte) = 0;
  // Boîte de saisie « OK » / « Annuler » ; « Annuler » rend le texte proposé.
  virtual std::string DemandeTexte(const std::string& titre, const std::string& invite,
                                   const std::string& propose) = 0;
  // Boîte d'erreur : titre de l'application, icône d'erreur.
  virtual void MontreErreur(const std::string& texte) = 0;
};

}  // namespace monitor
