// Fonctions de l'utilisateur : une formule sur au plus quatre paramètres d'une lettre,
// compilée une fois, évaluée en la valeur de son premier paramètre.
#pragma once

#include <string>
#include <string_view>

#include "expression/Evalue.h"
#include "expression/Noeud.h"
#include "expression/Programme.h"

namespace expression {

// Une fonction ; un enregistrement par défaut n'a jamais été défini. Il possède son arbre,
// référence de l'évaluation, et le programme compilé d'après lui, qu'exécute Evalue1.
struct TDefFonction {
  TNoeud* arbre = nullptr;
  TProgrammeFormule programme;
  std::string parametres;  // en majuscules, une lettre par paramètre
  std::string formule;     // texte tel que donné (coupé à 80), pas normalisé

  TDefFonction() = default;
  ~TDefFonction() { LibereArbre(arbre); }
  TDefFonction(const TDefFonction&) = delete;
  TDefFonction& operator=(const TDefFonction&) = delete;
  TDefFonction(TDefFonction&& autre) noexcept;
  TDefFonction& operator=(TDefFonction&& autre) noexcept;
};

// Valeurs des variables, partagées par toutes les fonctions ; seul Evalue1 les écrit.
extern TVariables ValeursVariables;

// Met la liste en majuscules ; vrai si elle a au plus 4 lettres distinctes, E exclu.
bool ListeParametresCorrecte(std::string& liste);

// Lettres des variables de l'arbre de gauche à droite, répétitions comprises, coupées à 80.
std::string LettresVariables(const TNoeud* arbre);

// Compile la formule dans f sans jamais rien signaler pour elle : une formule qui ne compile
// pas, ou qui emploie une autre lettre que ses paramètres, devient l'identité du premier.
// Une liste incorrecte est signalée (code de trace 51) et laisse f inchangé.
void Definis_Fonction(std::string_view liste, std::string_view formule, TDefFonction& f);

// Valeur de f quand son premier paramètre vaut x (code de trace 52), par son programme.
double Evalue1(TDefFonction& f, double x);

// La même par le parcours de l'arbre, référence du programme : mêmes bits, mêmes erreurs au
// même moment, même trace.
double Evalue1Arbre(TDefFonction& f, double x);

}  // namespace expression
