// Description de la fenêtre, commune aux deux fenêtres (Qt et Win32) : titres, pages,
// contrôles avec leur nom, leur légende, leur état de départ et leur identifiant.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "common/Voies.h"

namespace fenetre {

inline constexpr std::string_view kTitreDepart =
    "Lumo : Visualisation de l'état d'appareils de mesure et de commande";
// Titre des boîtes d'erreur : le nom du programme jusqu'au premier point, la suite en minuscules.
inline constexpr std::string_view kTitreApplication = "Lumo";

// Taille extérieure (bordures et barre de titre comprises) et place de départ, à 96 ppp.
inline constexpr int kLargeurDepart = 641;
inline constexpr int kHauteurDepart = 385;
inline constexpr int kGaucheDepart = 169;
inline constexpr int kHautDepart = 132;
inline constexpr std::string_view kPolice = "MS Sans Serif";
inline constexpr int kPixelsPolice = 11;  // hauteur de la police de la fenêtre, à 96 ppp

inline constexpr int kIntervalleTimer1 = 200;  // ms
inline constexpr int kValeurSpinEdit1 = 100;

// Dialogue d'ouverture des pilotes.
inline constexpr std::string_view kTitreOuvrir = "Ouvrir";
inline constexpr std::string_view kLibelleFiltre = "librairies de mesure";
#ifdef _WIN32
inline constexpr std::string_view kMotifFiltre = "*.dll";
#else
inline constexpr std::string_view kMotifFiltre = "*.so";
#endif

// Boîtes modales.
inline constexpr std::string_view kTitreConfirmation = "Confirmation";
inline constexpr std::string_view kTitreFatal = "Information";
inline constexpr std::string_view kBoutonOui = "&Oui";
inline constexpr std::string_view kBoutonOK = "OK";
inline constexpr std::string_view kBoutonAnnuler = "Annuler";
// Menu du clic droit sur la fenêtre et ses pages : les courbes en direct dans le navigateur.
inline constexpr std::string_view kMenuCourbes = "Courbes dans le navigateur";
// Et les marches enregistrées, dans la même page (vue « Enregistrements »).
inline constexpr std::string_view kMenuEnregistrements = "Enregistrements";
inline constexpr std::string_view kAncreEnregistrements = "#enregistrements";
// Boîte d'erreur quand le serveur des courbes ne peut écouter.
inline constexpr std::string_view kCourbesImpossibles = "Les courbes ne peuvent être servies : port occupé";

// Pages du classeur, dans l'ordre des onglets.
enum class TPage { tabEA, TabSA, tabEB, tabSB, Aide };
inline constexpr int kNbPages = 5;

struct TPageDecrite {
  TPage page;
  std::string_view nom;
  std::string_view onglet;
};
extern const std::array<TPageDecrite, kNbPages> kPages;
inline constexpr TPage kPageDepart = TPage::Aide;

// Sortes de contrôles.
enum class TSorte { Bouton, Panneau, Etiquette, Edition, SpinEdit, Classeur };

// Rôle d'un contrôle des pages de voies : contrôle de valeur (témoin de la voie) ou de nom.
// Les étiquettes EB et les panneaux SB sont l'un et l'autre.
enum class TRole { Aucun, Valeur, Nom, ValeurEtNom };

// Événement relié à un gestionnaire : clic (bouton, panneau), double clic (étiquette),
// changement du texte (édition). Chaque fenêtre le traduit dans sa boîte à outils.
enum class TEvenement { Aucun, Clic, DoubleClic, Change };

struct TControle {
  int id;                   // identifiant du contrôle (Win32), unique
  std::string_view nom;     // nom du contrôle, casse comprise
  TSorte sorte;
  bool surPage;             // sur une page du classeur, sinon dans la fenêtre
  TPage page;               // sa page quand surPage
  std::string_view legende; // légende ou texte de départ
  bool actif;               // état de départ
  TRole role;
  common::TGenre genre;     // genre et indice de la voie quand role != Aucun
  int indice;
  TEvenement evenement;     // relié à son gestionnaire (fenetre/Gestionnaires.h)
};

inline constexpr int kNbControles = 47;

// Tous les contrôles, colonne d'abord, puis les pages dans l'ordre des onglets.
std::span<const TControle> Controles();
// Le contrôle de ce nom, de cet identifiant ; nullptr s'il n'existe pas.
const TControle* Controle(std::string_view nom);
const TControle* Controle(int id);
// Rang du contrôle dans Controles() : les fenêtres rangent les leurs ainsi ; -1 s'il n'existe pas.
int Rang(int id);
// Contrôle de valeur (étiquette EA, édition SA, étiquette EB, panneau SB) et contrôle du nom
// de la voie i ; nullptr hors des places.
const TControle* ControleValeur(common::TGenre genre, int i);
const TControle* ControleNom(common::TGenre genre, int i);

// Identifiants des contrôles nommés hors des voies.
inline constexpr int kIdChoixpilote = 100;
inline constexpr int kIdReglages = 101;
inline constexpr int kIdBoutonfichiers = 102;
inline constexpr int kIdLabel1 = 103;
inline constexpr int kIdSpinEdit1 = 104;
inline constexpr int kIdPagecontrol1 = 105;
inline constexpr int kIdLabel2 = 106;
// Voies : base + indice.
inline constexpr int kIdValeurEA = 200;
inline constexpr int kIdNomEA = 210;
inline constexpr int kIdNomSA = 220;
inline constexpr int kIdValeurSA = 230;
inline constexpr int kIdEtiquetteEB = 240;
inline constexpr int kIdPanneauSB = 250;

}  // namespace fenetre
