// Fichiers texte d'une ligne : écriture par remplacement, lecture de la première ligne ou d'un
// entier, erreurs d'entrée/sortie et leurs textes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ulumocommun.h"

namespace exchange {

// Fichier ouvert : descripteur POSIX, ou HANDLE de Windows ; -1 quand aucun ne l'est.
using TDescripteur = std::intptr_t;
constexpr TDescripteur kAucun = -1;

// Codes d'erreur d'entrée/sortie repris de la plate-forme d'origine.
constexpr int kFichierIntrouvable = 2;
constexpr int kNomIncorrect = 3;
constexpr int kTropDeFichiers = 4;
constexpr int kAccesRefuse = 5;
constexpr int kFinDeFichier = 100;
constexpr int kDisquePlein = 101;
constexpr int kNombreIncorrect = 106;

// Une erreur survenue après l'ouverture : son code et le texte de la boîte (sans le point).
struct TErreurES {
  int code;
  std::string texte;
};

// Erreur d'un code du tableau ; un autre code donne « Erreur E/S n ».
TErreurES ErreurCode(int code);
// Erreur de la plate-forme (errno ; GetLastError sous Windows) rapportée au tableau ; hors
// tableau, « Erreur E/S n » avec le numéro de la plate-forme.
TErreurES ErreurSysteme(int erreur);

// Entier d'un mot lu dans un fichier : signe facultatif, chiffres décimaux, ou chiffres
// hexadécimaux après « $ », « x » ou « 0x » ; dans l'intervalle des entiers signés 32 bits.
std::optional<int32_t> EntierDeMot(std::string_view mot);

// Écriture d'un fichier entier d'une ligne : le texte va dans un fichier temporaire du même
// dossier, renommé ensuite sur la cible. Un lecteur voit l'ancienne ligne ou la nouvelle,
// jamais un fichier vide ou à moitié écrit ; un lien posé sous le nom est remplacé, pas suivi.
class TEcriture {
 public:
  TEcriture() = default;
  TEcriture(const TEcriture&) = delete;
  TEcriture& operator=(const TEcriture&) = delete;
  ~TEcriture();

  // Crée le fichier temporaire. Faux quand l'ouverture échoue (pas de liaison, dossier
  // absent ou interdit, cible qui est un dossier ou un fichier protégé) : voie sautée.
  bool Ouvre(const common::TLiaison& liaison);
  // Écrit la ligne suivie de CR LF, ferme et met le fichier à la place de la cible.
  std::optional<TErreurES> EcritLigne(std::string_view ligne);

 private:
  void Abandonne();

  TDescripteur fd_ = kAucun;
  std::string cible_;
  std::string temporaire_;
};

// Lecture d'un fichier existant, fermé à la destruction.
class TLecture {
 public:
  TLecture() = default;
  TLecture(const TLecture&) = delete;
  TLecture& operator=(const TLecture&) = delete;
  ~TLecture();

  // Faux quand le fichier n'existe pas ou ne s'ouvre pas (pas de liaison, pas un fichier
  // ordinaire, accès refusé) : voie sautée.
  bool Ouvre(const common::TLiaison& liaison);
  // Première ligne : jusqu'au premier CR, Ctrl-Z ou la fin ; un LF seul ne finit pas la ligne.
  std::optional<TErreurES> LitLigne(std::string& ligne);
  // Un entier : saute blancs et fins de ligne, lit un mot d'au plus 32 caractères.
  // Un fichier vide (ou de blancs) donne 0.
  std::optional<TErreurES> LitEntier(int32_t& valeur);

 private:
  // Prochain octet, ou -1 à la fin du fichier ; une erreur de lecture est rangée dans erreur_.
  int Octet();

  TDescripteur fd_ = kAucun;
  char tampon_[512];
  long lus_ = 0;
  long position_ = 0;
  int erreur_ = 0;
};

}  // namespace exchange
