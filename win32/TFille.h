// Fenêtre fille : ce que tous les contrôles ont en commun. Chaque sorte de contrôle est un
// petit enrobage qui la crée d'après la description commune et la lit ou l'écrit.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "fenetre/Description.h"
#include "fenetre/Disposition.h"

class TFille {
 public:
  TFille() = default;
  TFille(const TFille&) = delete;
  TFille& operator=(const TFille&) = delete;
  virtual ~TFille() = default;  // la fenêtre disparaît avec sa mère

  // Crée le contrôle décrit, enfant de mère : identifiant, légende, état de départ.
  virtual void Cree(HWND mere, const fenetre::TControle& controle) = 0;

  HWND Handle() const { return hwnd_; }
  // Nom du contrôle dans la description ; vide avant la création.
  std::string_view Nom() const { return decrit_ != nullptr ? decrit_->nom : std::string_view(); }

  std::string Texte() const;
  // Nouveau texte, seulement s'il diffère : rien ne se redessine pour le même.
  virtual void FixeTexte(std::string_view texte);
  bool Actif() const;
  void Active(bool actif);
  virtual void FixePolice(HFONT police);
  HFONT Police() const;

  // Place dans la mère (-1 : la largeur ou la hauteur reste celle du contrôle).
  virtual void Pose(int gauche, int haut, int largeur, int hauteur);
  void Pose(const fenetre::TPlace& place) { Pose(place.gauche, place.haut, place.largeur, place.hauteur); }
  virtual RECT Rectangle() const;  // dans la mère

  // Pendant une disposition, rien ne se redessine ; la fenêtre redessine tout à la fin.
  class TSansDessin {
   public:
    TSansDessin() { ++suspendu_; }
    ~TSansDessin() { --suspendu_; }
    TSansDessin(const TSansDessin&) = delete;
    TSansDessin& operator=(const TSansDessin&) = delete;
  };

 protected:
  void CreeFenetre(DWORD styleEtendu, const wchar_t* classe, DWORD style, HWND mere,
                   const fenetre::TControle& controle, std::string_view texte);
  static UINT DrapeauxPlace();

  HWND hwnd_ = nullptr;
  const fenetre::TControle* decrit_ = nullptr;

 private:
  static inline int suspendu_ = 0;
};

// Identifiant d'une fenêtre fille comme paramètre de CreateWindowExW.
inline HMENU IdFille(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }
