// Fichiers texte d'une ligne : écriture par remplacement, lecture de la première ligne ou d'un
// entier, erreurs d'entrée/sortie et leurs textes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>


namespace exchange {

// Chemin d'un fichier d'échange, ou rien avant sa première liaison.
using TLiaison = std::optional<std::string>;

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

// Plus long nom de fichier (dernier élément d'un chemin), en octets : 255 sous Linux, et un
// nom UTF-8 de 255 octets tient dans les 255 unités UTF-16 de Windows.
constexpr std::size_t kNomFichierMax = 255;
// Octets lus au plus au début d'un fichier : une ligne de fichier d'échange est un nombre.
constexpr std::size_t kLectureMax = 4096;
// Caractères d'un entier lu dans un fichier, au plus.
constexpr std::size_t kMotMax = 32;

// Nom du temporaire d'une cible, dans le même dossier : « .nom~ », ou, pour un nom trop long,
// son début (sans couper un caractère UTF-8) suivi d'une empreinte du nom entier ; jamais plus
// de kNomFichierMax octets. Toujours le même pour une cible : le temporaire laissé par un
// programme arrêté pendant une écriture est repris par la suivante.
std::string NomTemporaire(std::string_view nom);

// Écriture d'un fichier entier d'une ligne. Quand le remplacement garde ce que garde une
// écriture ordinaire (le propriétaire, le groupe, les droits, le seul nom du fichier, et un
// dossier qui le permet), le texte va dans le temporaire, renommé ensuite sur la cible : un
// lecteur voit l'ancienne ligne ou la nouvelle, jamais un fichier vide ou à moitié écrit, et un
// lien posé sous le nom est remplacé, pas suivi. Sinon le fichier existant est vidé et réécrit
// sur place, jamais à travers un lien.
class TEcriture {
 public:
  TEcriture() = default;
  TEcriture(const TEcriture&) = delete;
  TEcriture& operator=(const TEcriture&) = delete;
  ~TEcriture();

  // Ouvre le temporaire ou la cible. Faux quand l'ouverture échoue (pas de liaison, dossier
  // absent ou interdit, cible qui est un dossier ou un fichier protégé, temporaire tenu par une
  // autre écriture) : voie sautée.
  bool Ouvre(const TLiaison& liaison);
  // Écrit la ligne suivie de CR LF et ferme ; le temporaire prend la place de la cible.
  std::optional<TErreurES> EcritLigne(std::string_view ligne);

 private:
  void Abandonne();

  TDescripteur fd_ = kAucun;
  std::string cible_;
  std::string temporaire_;  // vide : écriture sur place
};

// Lecture du début d'un fichier existant : Ouvre lit au plus kLectureMax octets (et de quoi
// finir un entier commencé avant cette borne) et referme aussitôt.
class TLectureFichier {
 public:
  // Faux quand le fichier n'existe pas ou ne s'ouvre pas (pas de liaison, lien, pas un fichier
  // ordinaire, accès refusé) et quand il est vide : pas encore écrit. Voie sautée.
  bool Ouvre(const TLiaison& liaison);
  // Première ligne : jusqu'au premier CR, Ctrl-Z, la fin ou la borne ; un LF seul ne finit pas
  // la ligne.
  std::optional<TErreurES> LitLigne(std::string& ligne) const;
  // Un entier : saute blancs et fins de ligne jusqu'à la borne, lit un mot d'au plus kMotMax
  // caractères. Un fichier de blancs donne 0.
  std::optional<TErreurES> LitEntier(int32_t& valeur) const;

 private:
  char tampon_[kLectureMax + kMotMax + 1];
  std::size_t taille_ = 0;
  int erreur_ = 0;  // erreur de lecture après l'ouverture
};

}  // namespace exchange
