// Chargement d'un pilote par la plate-forme : une bibliothèque, quinze noms cherchés.
#include "driver/Pilote.h"

#include <cstring>
#include <type_traits>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "common/NomLarge.h"
#else
#include <dlfcn.h>
#endif

namespace driver {

namespace {

using TAffecte = void (*)(TPilote&, void*);

template <auto membre>
void Affecte(TPilote& pilote, void* adresse) {
  using TFonction = typename std::remove_reference_t<decltype(pilote.*membre)>::TFonction;
  pilote.*membre = reinterpret_cast<TFonction>(adresse);
}

struct TEntree {
  const char* nom;
  TAffecte affecte;
};

// Les quinze noms, dans l'ordre où ils sont cherchés.
constexpr TEntree kEntrees[] = {
    {"stddetail", Affecte<&TPilote::stddetail>},
    {"stdtitre", Affecte<&TPilote::stdtitre>},
    {"stdnea", Affecte<&TPilote::stdnea>},
    {"stdea", Affecte<&TPilote::stdea>},
    {"stdnead", Affecte<&TPilote::stdnead>},
    {"stdead", Affecte<&TPilote::stdead>},
    {"stdsad", Affecte<&TPilote::stdsad>},
    {"stdnsad", Affecte<&TPilote::stdnsad>},
    {"stdsb", Affecte<&TPilote::stdsb>},
    {"stdnsb", Affecte<&TPilote::stdnsb>},
    {"stdeb", Affecte<&TPilote::stdeb>},
    {"stdneb", Affecte<&TPilote::stdneb>},
    {"stdrsad", Affecte<&TPilote::stdrsad>},
    {"stdrsb", Affecte<&TPilote::stdrsb>},
    {"stdcalibration", Affecte<&TPilote::stdcalibration>},
};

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
#else
// Longueur d'un texte UTF-8 coupé à n octets, ramenée au début d'une suite incomplète à la
// fin ; le reste du texte n'est ni vérifié ni changé.
std::size_t SansCaractereCoupe(const char* texte, std::size_t n) {
  // Octets de suite (10xxxxxx) à la fin, trois au plus, puis l'octet de tête qui les précède.
  std::size_t suite = 0;
  while (suite < 3 && suite < n &&
         (static_cast<unsigned char>(texte[n - 1 - suite]) & 0xC0) == 0x80)
    ++suite;
  if (suite == n) return n;
  const unsigned char tete = static_cast<unsigned char>(texte[n - 1 - suite]);
  const std::size_t longueur = tete >= 0xF8   ? 1
                                : tete >= 0xF0 ? 4
                                : tete >= 0xE0 ? 3
                                : tete >= 0xC0 ? 2
                                               : 1;
  return suite + 1 < longueur ? n - 1 - suite : n;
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
  for (const TEntree& entree : kEntrees)
    entree.affecte(pilote, ChercheSymbole(module, entree.nom));
  return pilote;
}

std::string CopieTexte(const char* texte) {
  if (texte == nullptr) return std::string();
  // Jamais plus de kTexteMax octets lus : un texte sans fin n'emmène pas la lecture au loin.
  std::size_t n = ::strnlen(texte, kTexteMax);
  // Un texte qui atteint la borne a pu être coupé (lire plus loin pour le savoir dépasserait
  // la borne) : la coupe ne sépare pas les octets d'un caractère.
  if (n == kTexteMax) n = SansCaractereCoupe(texte, n);
#ifdef _WIN32
  // Le pilote écrit dans la page de code ANSI de la machine ; Lumo travaille en UTF-8.
  if (n == 0) return std::string();
  const int octets = static_cast<int>(n);
  const int unites = ::MultiByteToWideChar(CP_ACP, 0, texte, octets, nullptr, 0);
  if (unites <= 0) return std::string();
  std::wstring large(static_cast<std::size_t>(unites), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, texte, octets, large.data(), unites);
  return common::EnUtf8(large);
#else
  return std::string(texte, n);
#endif
}

const TPointNom& PointNom(const TPilote& pilote, common::TGenre genre) {
  switch (genre) {
    case common::TGenre::EA:
      return pilote.stdnead;
    case common::TGenre::SA:
      return pilote.stdnsad;
    case common::TGenre::EB:
      return pilote.stdneb;
    case common::TGenre::SB:
      break;
  }
  return pilote.stdnsb;
}

std::string NomVoie(const TPilote& pilote, common::TGenre genre, int32_t i) {
  const TPointNom& nom = PointNom(pilote, genre);
  return nom == nullptr ? std::string() : CopieTexte(nom(i));
}

}  // namespace driver
