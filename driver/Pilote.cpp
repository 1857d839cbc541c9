// Les quinze points d'entrée, et le chargement d'un pilote par la plate-forme : une
// bibliothèque, les noms de la table cherchés.
#include "driver/Pilote.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "common/Utf8.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "common/NomLarge.h"
#else
#include <dlfcn.h>
#endif

namespace driver {

namespace {

template <auto membre>
void Affecte(TPilote& pilote, void* adresse) {
  using TFonction = typename std::remove_reference_t<decltype(pilote.*membre)>::TFonction;
  pilote.*membre = reinterpret_cast<TFonction>(adresse);
}

constexpr const char* kNonAppele = "cherché, jamais appelé";
constexpr const char* kSansEffet = "aucun effet : Lumo le cherche sans jamais l'appeler";
constexpr const char* kNom = "nom de la voie i, ou pas de texte s'il n'y en a pas";
constexpr const char* kPage = "la page des {} reste telle quelle";

}  // namespace

using common::TGenre;

const std::array<TPointEntree, 15> kPointsEntree = {{
    {"stddetail", Affecte<&TPilote::stddetail>,
     "description du pilote, appelée une fois par chargement : le titre de la fenêtre ; sa "
     "présence active les fichiers d'échange (bouton « boutonfichiers »)",
     "titre par défaut, fichiers d'échange impossibles", TManque::Fonction, std::nullopt},
    {"stdtitre", Affecte<&TPilote::stdtitre>, kNonAppele, kSansEffet, TManque::Rien, std::nullopt},
    {"stdnea", Affecte<&TPilote::stdnea>, kNonAppele, kSansEffet, TManque::Rien, std::nullopt},
    {"stdea", Affecte<&TPilote::stdea>, kNonAppele, kSansEffet, TManque::Rien, std::nullopt},
    {"stdnead", Affecte<&TPilote::stdnead>, kNom, kPage, TManque::Confort, TGenre::EA, &TPilote::stdnead},
    {"stdead", Affecte<&TPilote::stdead>, "valeur de l'entrée analogique i",
     "les {} ne sont jamais lues", TManque::Fonction, TGenre::EA},
    {"stdsad", Affecte<&TPilote::stdsad>,
     "met la sortie analogique i à v ; doit rendre un réel, ignoré",
     "les {} ne sont jamais envoyées", TManque::Fonction, TGenre::SA},
    {"stdnsad", Affecte<&TPilote::stdnsad>, kNom, kPage, TManque::Confort, TGenre::SA, &TPilote::stdnsad},
    {"stdsb", Affecte<&TPilote::stdsb>,
     "met la sortie binaire i à l'état s, reçu tel quel (0 ou 1 d'un clic, sinon l'état relu ou "
     "lu d'un fichier) ; ne doit pas rendre de réel (un entier est ignoré)",
     "les {} ne sont jamais mises", TManque::Fonction, TGenre::SB},
    {"stdnsb", Affecte<&TPilote::stdnsb>, kNom, kPage, TManque::Confort, TGenre::SB, &TPilote::stdnsb},
    {"stdeb", Affecte<&TPilote::stdeb>, "état de l'entrée binaire i", "les {} ne sont jamais lues",
     TManque::Fonction, TGenre::EB},
    {"stdneb", Affecte<&TPilote::stdneb>, kNom, kPage, TManque::Confort, TGenre::EB, &TPilote::stdneb},
    {"stdrsad", Affecte<&TPilote::stdrsad>, "valeur relue de la sortie analogique i",
     "les {} ne sont pas relues au chargement", TManque::Confort, TGenre::SA},
    {"stdrsb", Affecte<&TPilote::stdrsb>, "état relu de la sortie binaire i",
     "les {} ne sont ni relues ni colorées", TManque::Fonction, TGenre::SB},
    {"stdcalibration", Affecte<&TPilote::stdcalibration>,
     "cherché, jamais appelé : sa présence active le bouton « reglages »",
     "le bouton « reglages » reste éteint", TManque::Confort, std::nullopt},
}};

const TPointEntree& EntreeNom(TGenre genre) {
  for (const TPointEntree& point : kPointsEntree)
    if (point.nomDeVoie != nullptr && point.genre == genre) return point;
  return kPointsEntree[4];  // inatteignable : chaque genre a son point de nom
}

std::string SansLui(const TPointEntree& point) {
  std::string texte = point.sansLui;
  if (const std::size_t place = texte.find("{}"); place != std::string::npos && point.genre)
    texte.replace(place, 2, common::NomLongGenre(*point.genre));
  return texte;
}

namespace {

#ifdef _WIN32
// Message du système pour un code d'erreur, en UTF-8, avec son numéro (193 : une DLL d'une
// autre architecture) ; « %1 » y désigne le fichier.
std::string MessageSysteme(DWORD code, const std::string& fichier) {
  wchar_t* texte = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<LPWSTR>(&texte), 0, nullptr);
  std::string utf8 = n > 0 ? common::EnUtf8(std::wstring_view(texte, n)) : std::string();
  if (texte != nullptr) LocalFree(texte);
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ')) utf8.pop_back();
  for (std::size_t i = utf8.find("%1"); i != std::string::npos; i = utf8.find("%1", i + fichier.size()))
    utf8.replace(i, 2, fichier);
  return "erreur " + std::to_string(code) + (utf8.empty() ? "" : " : " + utf8);
}

// Longueur d'un texte ANSI coupé à n octets, sans tête de caractère double séparée de son
// second octet : les octets sont lus depuis le début, pour qu'un second octet ne soit jamais
// pris pour une tête. Sans effet dans une page de code à un octet.
std::size_t SansCaractereCoupe(const char* texte, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    if (!::IsDBCSLeadByte(static_cast<BYTE>(texte[i]))) {
      ++i;
    } else if (i + 1 < n) {
      i += 2;
    } else {
      return i;
    }
  }
  return n;
}
#endif

thread_local std::string raisonEchec;

}  // namespace

std::string RaisonEchecOuverture() { return raisonEchec; }

void* OuvreBibliotheque(const std::string& chemin) {
  raisonEchec.clear();
  // Un chemin vide désignerait le programme lui-même, un octet nul couperait le chemin : pas
  // de bibliothèque.
  if (chemin.empty() || chemin.find('\0') != std::string::npos) {
    raisonEchec = "chemin vide ou coupé";
    return nullptr;
  }
#ifdef _WIN32
  // Sans séparateur, LoadLibraryW chercherait aussi dans les dossiers du système : le
  // fichier choisi est celui du dossier courant.
  const bool nu = chemin.find_first_of("\\/:") == std::string::npos;
  // Un nom que Windows ne peut pas recevoir ne charge rien.
  const std::optional<std::wstring> nom = common::NomLarge(nu ? ".\\" + chemin : chemin);
  if (!nom) {
    raisonEchec = "nom que Windows ne peut pas recevoir";
    return nullptr;
  }
  // Un échec n'est pas signalé : pas de boîte du système pour une DLL manquante ou abîmée.
  DWORD ancien = 0;
  const bool mode = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &ancien);
  const HMODULE module = LoadLibraryW(nom->c_str());
  const DWORD code = GetLastError();
  if (mode) SetThreadErrorMode(ancien, nullptr);
  if (module == nullptr) raisonEchec = MessageSysteme(code, chemin);
  return reinterpret_cast<void*>(module);
#else
  const std::string complet = chemin.find('/') == std::string::npos ? "./" + chemin : chemin;
  void* const module = dlopen(complet.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr)
    if (const char* raison = dlerror()) raisonEchec = raison;
  return module;
#endif
}

void* ChercheSymbole(void* bibliotheque, const char* nom) {
  if (bibliotheque == nullptr) return nullptr;
#ifdef _WIN32
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(bibliotheque), nom));
#else
  return dlsym(bibliotheque, nom);
#endif
}

TPilote ChargePilote(const std::string& chemin) {
  TPilote pilote;
  // Jamais déchargée : les points d'entrée restent valables jusqu'à la fin du programme.
  void* const module = OuvreBibliotheque(chemin);
  if (module == nullptr) return pilote;
  for (const TPointEntree& point : kPointsEntree)
    point.affecte(pilote, ChercheSymbole(module, point.nom));
  return pilote;
}

std::string CopieTexte(const char* texte) {
  if (texte == nullptr) return std::string();
  // Jamais plus de kTexteMax octets lus : un texte sans fin n'emmène pas la lecture au loin.
  const std::size_t n = ::strnlen(texte, kTexteMax);
#ifdef _WIN32
  // Un texte qui atteint la borne a pu être coupé (lire plus loin pour le savoir dépasserait
  // la borne) : la coupe ne sépare pas les octets d'un caractère.
  const int octets = static_cast<int>(n == kTexteMax ? SansCaractereCoupe(texte, n) : n);
  // Le pilote écrit dans la page de code ANSI de la machine ; Lumo travaille en UTF-8.
  if (octets == 0) return std::string();
  const int unites = ::MultiByteToWideChar(CP_ACP, 0, texte, octets, nullptr, 0);
  if (unites <= 0) return std::string();
  std::wstring large(static_cast<std::size_t>(unites), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, texte, octets, large.data(), unites);
  return common::EnUtf8(large);
#else
  std::string_view lu(texte, n);
  if (n == kTexteMax) lu = lu.substr(0, common::SansSuiteCoupee(lu));
  // Un octet qui n'est pas de l'UTF-8 strict ne va pas plus loin que l'entrée.
  return common::Utf8Valide(lu);
#endif
}

const TPointNom& PointNom(const TPilote& pilote, common::TGenre genre) {
  return pilote.*EntreeNom(genre).nomDeVoie;
}

std::string NomVoie(const TPilote& pilote, common::TGenre genre, int32_t i) {
  const TPointNom& nom = PointNom(pilote, genre);
  return nom == nullptr ? std::string() : CopieTexte(nom(i));
}

}  // namespace driver
