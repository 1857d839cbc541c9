// Séquence de chargement d'un pilote (clic sur « choixpilote ») et découverte des voies.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Fenetre.h"
#include "driver/ulumocommun.h"

namespace driver {

// Voie nommée par le pilote à un indice qui a sa place dans la fenêtre.
struct TVoieDecouverte {
  int indice = 0;
  std::string nom;              // texte du pilote (UTF-8)
  std::optional<double> relue;  // sorties analogiques : valeur relue par stdrsad, s'il existe
  bool operator==(const TVoieDecouverte&) const = default;
};
// Voies d'un genre ; rien quand le pilote n'a pas le point de nom du genre.
using TVoiesDecouvertes = std::optional<std::vector<TVoieDecouverte>>;

// Ce qu'un chargement a trouvé, avant la boîte de confirmation.
struct TDecouverte {
  std::string detail;  // texte de stddetail ; vide sans lui
  std::array<TVoiesDecouvertes, 4> voies;  // par genre : EA, SA, EB, SB
};

// Les étapes que d'autres sous-systèmes branchent sur la séquence.
struct TEtapesChargement {
  std::function<void()> remiseTransformations;  // tout début : transformations remises à « x »
  // Voies découvertes et montrées, juste avant la boîte de confirmation.
  std::function<void(const TDecouverte&)> voiesDecouvertes;
  std::function<void()> liaisonFichiers;        // toute fin : liaison des fichiers d'échange
};

// Dialogue d'ouverture, chargement, titre, découverte des quatre genres, confirmation.
void choixpiloteClick(TLumoCommun& etat, common::IFenetre& fenetre,
                      const TEtapesChargement& etapes);

// Découverte d'un genre de voies, sans fenêtre : le nom de chaque indice est demandé jusqu'au
// premier sans nom ; un indice qui a sa place est redemandé pour son texte (et relu, pour
// une sortie analogique).
TVoiesDecouvertes DecouvreEA(const TPilote& pilote);
TVoiesDecouvertes DecouvreSA(const TPilote& pilote);
TVoiesDecouvertes DecouvreEB(const TPilote& pilote);
TVoiesDecouvertes DecouvreSB(const TPilote& pilote);

// Ce que la fenêtre montre d'une découverte : sans point de nom, la page reste telle quelle ;
// sinon ses voies sont désactivées, puis chaque voie découverte est nommée et activée (les
// sorties analogiques reçoivent en plus leur valeur relue, avec 5 décimales).
void MontreVoies(common::TGenre genre, const TVoiesDecouvertes& voies, common::IFenetre& fenetre);

// Un pilote qui nomme sans fin ne doit pas bloquer la fenêtre : la découverte d'un genre
// s'arrête après ce nombre d'indices, bien au-delà de toute interface réelle.
constexpr int32_t kLimiteParcours = LUMO_LIMITE_NOMS;

// Dit une fois, à la fin du chargement, quand un appel au pilote a déplacé la pile (Windows
// 32 bits : fonctions écrites en convention C au lieu de stdcall).
constexpr const char* kConventionFautive =
    "Ce pilote déclare ses fonctions en convention C (cdecl) au lieu de stdcall : Lumo remet "
    "la pile en place après chaque appel, mais le pilote est à corriger (lumo-pilote verifie "
    "le montre).";

// Chemin sans son extension : jusqu'au dernier « . » qui suit le dernier « \ », « : » et « / ».
std::string NomBase(const std::string& chemin);

}  // namespace driver
