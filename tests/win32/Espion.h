// Espion des messages reçus par une fenêtre (sous-classement) : notifications WM_COMMAND par
// identifiant et code, tics par minuterie, tout autre message par son numéro. La fenêtre
// les traite ensuite comme d'habitude.
#pragma once

#include <windows.h>

#include <map>
#include <utility>

class TEspion {
 public:
  explicit TEspion(HWND fenetre);
  ~TEspion();
  TEspion(const TEspion&) = delete;
  TEspion& operator=(const TEspion&) = delete;

  int Commandes(int id, UINT code) const { return Compte(commandes_, std::pair<int, UINT>(id, code)); }
  int Tics(UINT_PTR minuterie) const { return Compte(tics_, minuterie); }
  int Messages(UINT message) const { return Compte(messages_, message); }
  void Oublie();

 private:
  static LRESULT CALLBACK Procedure(HWND fenetre, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                    DWORD_PTR donnees);
  template <class M, class K>
  static int Compte(const M& table, const K& cle) {
    const auto it = table.find(cle);
    return it == table.end() ? 0 : it->second;
  }

  HWND fenetre_;
  std::map<std::pair<int, UINT>, int> commandes_;
  std::map<UINT_PTR, int> tics_;
  std::map<UINT, int> messages_;
};
