// Messages des postes reçus par la salle, lus une fois à leur entrée : tout ce qui est permis
// de publier sous le préfixe peut arriver là. Sujet, taille, JSON strict (UTF-8, profondeur),
// types, bornes des voies et des noms sont vérifiés ; un message refusé l'est avec sa raison,
// que la salle compte pour son poste. Les documents sont ceux qu'écrit un poste
// (mqtt/Messages.h) ; un membre inconnu est ignoré, pour un poste plus récent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "monitor/DescriptionVoies.h"
#include "monitor/Releve.h"

namespace salle {

inline constexpr std::size_t kChargeMax = 16 * 1024;  // octets d'un message lu ; au-delà, refusé
inline constexpr std::size_t kNomMax = 256;           // octets d'un nom de voie ou d'un détail
inline constexpr std::size_t kCheminMax = 4096;       // octets du chemin du pilote
inline constexpr std::size_t kFormuleMax = 1024;      // octets d'une formule

// Sujet reçu sous le préfixe : le poste et la sorte de message.
enum class TSorte { Etat, Description, Releve };
struct TSujetRecu {
  std::string poste;
  TSorte sorte = TSorte::Etat;
};
// Rien pour un sujet qui n'est pas P/<poste>/etat|description|releve, ou dont le nom de poste
// serait refusé à un poste (common::RefusPoste).
std::optional<TSujetRecu> LitSujet(std::string_view prefixe, std::string_view sujet);

template <class T>
struct TLu {
  std::optional<T> valeur;
  std::string refus;  // sans valeur : pourquoi
};

struct TDescriptionRecue {
  int64_t marche = 0;
  int64_t debut = 0;  // µs, début de la marche chez le poste ; 0 s'il ne le dit pas
  monitor::TDescriptionVoies description;  // chargement : 0, le poste le connaît seul
};
TLu<TDescriptionRecue> LitDescription(std::string_view charge);

struct TReleveRecu {
  int64_t marche = 0;
  uint64_t numero = 0;
  monitor::TReleve releve;  // instant, secondes, voies scrutées (null : non scrutée)
};
TLu<TReleveRecu> LitReleve(std::string_view charge);

// « en ligne », « hors ligne » ; rien pour un autre texte.
std::optional<bool> LitEtat(std::string_view charge);

}  // namespace salle
