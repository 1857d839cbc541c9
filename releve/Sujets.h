// Sujets MQTT d'un poste de Lumo, sous un préfixe (« lumo » par défaut) :
//   P/<poste>/etat              « en ligne », gardé par le courtier ; « hors ligne » à la fin
//                               (dernière volonté si le poste disparaît)
//   P/<poste>/description       les voies de la marche en cours (JSON), gardé
//   P/<poste>/releve            un document JSON par tic
//   P/<poste>/consigne/SA<k>    consigne d'une sortie analogique, le texte qu'on taperait
//   P/<poste>/consigne/SB<k>    état d'une sortie binaire, « 0 » ou « 1 »
// Les sujets et les états sont écrits ici seulement : le poste les publie, la salle les lit.
// Noms de poste et préfixes : common/NomPoste.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/NomPoste.h"
#include "common/Voies.h"

namespace releve {

inline constexpr std::size_t kConsigneMax = 64;  // octets d'une consigne reçue

// États publiés sur P/<poste>/etat.
inline constexpr std::string_view kEnLigne = "en ligne";
inline constexpr std::string_view kHorsLigne = "hors ligne";
// « en ligne », « hors ligne » ; rien pour un autre texte.
std::optional<bool> LitEtat(std::string_view charge);

struct TSujets {
  TSujets(std::string_view prefixe, std::string_view poste);
  std::string etat, description, releve;
  std::string consignes;  // abonnement : P/<poste>/consigne/+
  std::string racineConsigne;  // P/<poste>/consigne/
};

// Une consigne reçue, sur un sujet sous racineConsigne : la voie et le texte ; rien pour un
// sujet ou un texte qui n'en est pas une (l'appelant les compte). SA : le texte, tel qu'un
// utilisateur le taperait (jugé ensuite comme lui) ; SB : « 0 » ou « 1 ».
struct TConsigne {
  common::TGenre genre = common::TGenre::SA;
  int indice = 0;
  std::string texte;
};
std::optional<TConsigne> LitConsigne(const TSujets& sujets, std::string_view sujet, std::string_view texte);

// Sujet reçu sous le préfixe : le poste et la sorte de message.
enum class TSorte { Etat, Description, Releve };
struct TSujetRecu {
  std::string poste;
  TSorte sorte = TSorte::Etat;
};
// Rien pour un sujet qui n'est pas P/<poste>/etat|description|releve, ou dont le nom de poste
// serait refusé à un poste (common::RefusPoste).
std::optional<TSujetRecu> LitSujet(std::string_view prefixe, std::string_view sujet);

}  // namespace releve
