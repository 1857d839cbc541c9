// Répond aux boîtes modales de la vraie fenêtre pendant qu'un essai attend dans leur boucle :
// une minuterie du fil (ses tics passent par la boucle de la boîte) cherche la nouvelle boîte
// de dialogue active du fil et lui donne la réponse suivante. Chaque réponse note ce qu'elle
// voit ; une boîte que sa réponse n'a pas fermée l'est de force (Annuler), pour qu'un essai
// raté ne reste pas bloqué.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

enum class TIcone { Aucune, Question, Information, Erreur, Attention, Autre };

// Ce qu'une boîte à messages montre.
struct TMessageVu {
  std::string titre;
  std::string texte;
  TIcone icone = TIcone::Aucune;
  std::vector<std::string> boutons;

  // Relève la boîte ; faux si ce n'est pas une boîte à messages.
  bool Lit(HWND boite);
};

class TRepondeur {
 public:
  using TReponse = std::function<void(HWND boite)>;

  TRepondeur();
  ~TRepondeur();
  TRepondeur(const TRepondeur&) = delete;
  TRepondeur& operator=(const TRepondeur&) = delete;

  // Réponses données dans l'ordre aux boîtes modales qui s'ouvrent.
  void Ajoute(TReponse reponse) { reponses_.push_back(std::move(reponse)); }
  int Restantes() const { return static_cast<int>(reponses_.size()); }
  int Donnees() const { return donnees_; }
  // Boîtes qu'il a fallu fermer de force.
  int Forcees() const { return forcees_; }

  // Bouton visible de la boîte portant ce texte ; nul s'il n'y en a pas.
  static HWND Bouton(HWND boite, std::string_view texte);
  // Clic (BM_CLICK) sur ce bouton ; faux s'il n'y en a pas.
  static bool Clique(HWND boite, std::string_view texte);
  // La boîte de dialogue active du fil (visible, active, classe #32770) ; nulle sinon.
  static HWND BoiteOuverte();

 private:
  static void CALLBACK Tic(HWND, UINT, UINT_PTR, DWORD);
  void Scrute();

  UINT_PTR minuterie_ = 0;
  std::deque<TReponse> reponses_;
  HWND derniere_ = nullptr;
  int ticsDepuisReponse_ = 0;
  int donnees_ = 0;
  int forcees_ = 0;
};

// Textes des boîtes de l'essai, lus tels quels.
namespace dialogue_ouvrir {
// Le dialogue d'ouverture de Windows : dossier montré, filtre choisi, case du nom.
std::string Dossier(HWND boite);
std::string Filtre(HWND boite);
HWND CaseNom(HWND boite);
}  // namespace dialogue_ouvrir
