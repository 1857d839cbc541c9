// Table des points d'entrée du pilote chargé, et son chargement par la plate-forme.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Voies.h"
#include "driver/Appel.h"
#include "driver/lumo_pilote.h"

namespace driver {

// Types des points d'entrée, appelés par la garde de Appel.h.
using TPointDetail = TPoint<const char*>;
using TPointNom = TPoint<const char*, int32_t>;
using TPointLitReel = TPoint<double, int32_t>;
using TPointEcritReel = TPoint<double, int32_t, double>;
using TPointLitEtat = TPoint<int32_t, int32_t>;
using TPointEcritEtat = TPoint<void, int32_t, int32_t>;
using TPointNonAppele = TPoint<void>;

// Les quinze points d'entrée ; nul = absent, et un point absent n'est jamais appelé.
struct TPilote {
  TPointDetail stddetail;
  TPointNonAppele stdtitre;
  TPointNonAppele stdnea;
  TPointNonAppele stdea;
  TPointNom stdnead;
  TPointLitReel stdead;
  TPointEcritReel stdsad;
  TPointNom stdnsad;
  TPointEcritEtat stdsb;
  TPointNom stdnsb;
  TPointLitEtat stdeb;
  TPointNom stdneb;
  TPointLitReel stdrsad;
  TPointLitEtat stdrsb;
  TPointNonAppele stdcalibration;
};

// Bibliothèque chargée par la plate-forme (dlopen, LoadLibraryW), jamais déchargée ; nullptr
// quand le chargement échoue. Le chemin est en UTF-8 ; sans séparateur, il désigne un fichier
// du dossier courant.
void* OuvreBibliotheque(const std::string& chemin);
// Pourquoi le dernier OuvreBibliotheque de ce fil a échoué, dit par le système (dlerror,
// GetLastError) ; vide après un succès.
std::string RaisonEchecOuverture();
// Adresse d'un nom exporté, exactement écrit ; nullptr s'il ne l'est pas.
void* ChercheSymbole(void* bibliotheque, const char* nom);

// Charge la bibliothèque (jamais déchargée) et cherche les quinze noms dans l'ordre fixé ;
// un chargement raté rend une table vide, sans erreur.
TPilote ChargePilote(const std::string& chemin);

// Octets lus au plus dans un texte rendu par le pilote ; la suite est ignorée.
constexpr std::size_t kTexteMax = LUMO_TEXTE_MAX;

// Copie d'un texte rendu par le pilote, en UTF-8 : sous Windows, il est converti depuis la page
// de code ANSI de la machine ; ailleurs, il est gardé tel quel. Nul et vide donnent le texte
// vide (pas de texte). Un texte qui atteint kTexteMax octets est coupé sans séparer les octets
// d'un caractère : la coupe recule au début d'une suite UTF-8 incomplète (d'un caractère
// double de la page de code sous Windows) ; le reste n'est ni vérifié ni changé.
std::string CopieTexte(const char* texte);

// Point d'entrée qui nomme les voies d'un genre (stdnead, stdnsad, stdneb, stdnsb).
const TPointNom& PointNom(const TPilote& pilote, common::TGenre genre);

// Nom copié de la voie i ; vide quand le point de nom est absent ou ne donne pas de texte.
std::string NomVoie(const TPilote& pilote, common::TGenre genre, int32_t i);

}  // namespace driver
