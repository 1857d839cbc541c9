// Disposition proportionnelle, fonction pure de la taille extérieure de la fenêtre : le
// classeur sur les quatre cinquièmes gauches, la colonne de commandes dans le cinquième
// restant, huit rangées égales par page de voies, une police qui grandit avec la fenêtre.
#pragma once

#include <array>
#include <optional>

namespace fenetre {

// Place d'un contrôle, en pixels. Une hauteur (ou largeur) de -1 n'est pas fixée : le
// contrôle garde la sienne (une étiquette se taille sur son texte).
struct TPlace {
  int gauche = 0, haut = 0, largeur = -1, hauteur = -1;
  friend bool operator==(const TPlace&, const TPlace&) = default;
};

struct TDisposition {
  int PW = 0, PH = 0;  // taille du classeur
  TPlace pagecontrol1;
  TPlace choixpilote, reglages, boutonfichiers, Label1, SpinEdit1;
  int points = 1;  // taille de la police des voies, en points
  // Places dans la page, rangée par rangée.
  std::array<TPlace, 8> valeursEA, nomsEA, etiquettesEB, panneauxSB;
  std::array<TPlace, 4> editionsSA, nomsSA;
};

// Une longueur donnée à 96 points par pouce, à l'échelle de ppp.
int AEchelle(int longueur, int ppp);

// W, H : taille extérieure, bordures et barre de titre comprises, en pixels de l'écran ;
// ppp : points par pouce de l'écran (96 : les chiffres de départ). Les longueurs fixes sont
// mises à l'échelle ppp/96, et la police suit la largeur du classeur ramenée à 96 ppp.
// Divisions entières, le produit formé avant la division. Rien n'est négatif : une fenêtre
// trop petite donne des longueurs nulles et une police d'un point.
TDisposition Dispose(int W, int H, int ppp = 96);

// Place du contrôle de cet identifiant (fenetre/Description.h) dans la disposition ; rien
// pour un contrôle qu'elle ne place pas (Label2, à sa place de départ dans sa page).
std::optional<TPlace> Place(const TDisposition& d, int id);

}  // namespace fenetre
