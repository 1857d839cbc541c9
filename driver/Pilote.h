// Table des points d'entrée du pilote chargé, et son chargement par la plate-forme.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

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

// Les types des points sont ceux que lumo_pilote.h donne aux auteurs de pilotes.
static_assert(std::is_same_v<TPointDetail::TFonction, ::Tstddetail>);
static_assert(std::is_same_v<TPointNom::TFonction, ::TNomVoie>);
static_assert(std::is_same_v<TPointLitReel::TFonction, ::TLitReel>);
static_assert(std::is_same_v<TPointEcritReel::TFonction, ::TEcritReel>);
static_assert(std::is_same_v<TPointLitEtat::TFonction, ::TLitEtat>);
static_assert(std::is_same_v<TPointEcritEtat::TFonction, ::TEcritEtat>);
static_assert(std::is_same_v<TPointNonAppele::TFonction, ::TNonAppele>);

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

// Ce que l'absence d'un point retire à Lumo.
enum class TManque {
  Rien,      // cherché, jamais appelé
  Confort,   // Lumo fait sans : page laissée telle quelle, pas de relecture, bouton éteint
  Fonction,  // une fonction du panneau est perdue
};

// Un point d'entrée, tout ce que Lumo en sait. Le chargement, la vérification (lumo-pilote) et
// l'essai de la documentation de lumo_pilote.h lisent cette table, et nulle autre liste.
struct TPointEntree {
  const char* nom;                   // nom exporté, exactement (casse comprise)
  void (*affecte)(TPilote&, void*);  // range l'adresse trouvée dans son membre de TPilote
  const char* contrat;               // ce que fait le point, en une ligne
  const char* sansLui;               // ce que fait Lumo quand il manque ; « {} » : NomLongGenre
  TManque manque;
  std::optional<common::TGenre> genre;     // genre nommé, lu ou mis
  TPointNom TPilote::*nomDeVoie = nullptr;  // point de nom de son genre : son membre
};

// Les quinze points, dans l'ordre où le chargement les cherche.
extern const std::array<TPointEntree, 15> kPointsEntree;

// Le point qui nomme les voies d'un genre (stdnead, stdnsad, stdneb, stdnsb).
const TPointEntree& EntreeNom(common::TGenre genre);
// Ce que fait Lumo sans le point, le genre écrit en toutes lettres.
std::string SansLui(const TPointEntree& point);

// Bibliothèque chargée par la plate-forme (dlopen, LoadLibraryW), jamais déchargée ; nullptr
// quand le chargement échoue. Le chemin est en UTF-8 ; sans séparateur, il désigne un fichier
// du dossier courant.
void* OuvreBibliotheque(const std::string& chemin);
// Pourquoi le dernier OuvreBibliotheque de ce fil a échoué, dit par le système (dlerror,
// GetLastError) ; vide après un succès.
std::string RaisonEchecOuverture();
// Adresse d'un nom exporté, exactement écrit ; nullptr s'il ne l'est pas.
void* ChercheSymbole(void* bibliotheque, const char* nom);

// Charge la bibliothèque (jamais déchargée) et cherche les quinze noms de kPointsEntree, dans
// son ordre ; un chargement raté rend une table vide, sans erreur.
TPilote ChargePilote(const std::string& chemin);

// Octets lus au plus dans un texte rendu par le pilote ; la suite est ignorée.
constexpr std::size_t kTexteMax = LUMO_TEXTE_MAX;

// Copie d'un texte rendu par le pilote, en UTF-8 valide : c'est la seule entrée des textes du
// pilote. Nul et vide donnent le texte vide (pas de texte). Un texte qui atteint kTexteMax
// octets est coupé sans séparer les octets d'un caractère : la coupe recule au début d'une
// suite UTF-8 incomplète (d'un caractère double de la page de code sous Windows). Sous Windows,
// le texte est converti depuis la page de code ANSI de la machine ; ailleurs, chaque suite qui
// n'est pas de l'UTF-8 strict (common/Utf8.h) devient U+FFFD, le reste est gardé octet pour
// octet : la fenêtre, la vue web, l'enregistrement et lumo-pilote voient le même texte.
std::string CopieTexte(const char* texte);

// Point d'entrée qui nomme les voies d'un genre (stdnead, stdnsad, stdneb, stdnsb).
const TPointNom& PointNom(const TPilote& pilote, common::TGenre genre);

// Nom copié de la voie i ; vide quand le point de nom est absent ou ne donne pas de texte.
std::string NomVoie(const TPilote& pilote, common::TGenre genre, int32_t i);

}  // namespace driver
