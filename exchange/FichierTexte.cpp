// Fichiers texte d'une ligne : écriture par un temporaire renommé, lecture d'une ligne ou d'un
// entier, textes des erreurs. Les opérations de la plate-forme sont dans Systeme*.cpp.
#include "exchange/FichierTexte.h"

#include <string>

#include "exchange/Systeme.h"

namespace exchange {

namespace {

constexpr int kCtrlZ = 26;
constexpr std::size_t kMotMax = 32;

int ChiffreDe(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < base ? d : -1;
}

// Un nom lié, non vide et sans octet nul : la plate-forme couperait le nom à cet octet et
// toucherait un autre fichier.
bool NomPermis(const common::TLiaison& liaison) {
  return liaison && !liaison->empty() && liaison->find('\0') == std::string::npos;
}

}  // namespace

TErreurES ErreurCode(int code) {
  switch (code) {
    case kFichierIntrouvable: return {code, "Fichier introuvable"};
    case kNomIncorrect: return {code, "Nom de fichier incorrect"};
    case kTropDeFichiers: return {code, "Trop de fichiers ouverts"};
    case kAccesRefuse: return {code, "Accès au fichier refusé"};
    case kFinDeFichier: return {code, "Lecture au-delà de la fin de fichier"};
    case kDisquePlein: return {code, "Disque plein"};
    case kNombreIncorrect: return {code, "Saisie numérique incorrecte"};
    default: return {code, "Erreur E/S " + std::to_string(code)};
  }
}

std::optional<int32_t> EntierDeMot(std::string_view mot) {
  std::size_t p = 0;
  bool negatif = false;
  if (p < mot.size() && (mot[p] == '+' || mot[p] == '-')) negatif = mot[p++] == '-';
  int base = 10;
  if (p < mot.size() && (mot[p] == '$' || mot[p] == 'x' || mot[p] == 'X')) {
    base = 16;
    ++p;
  } else if (p + 1 < mot.size() && mot[p] == '0' && (mot[p + 1] == 'x' || mot[p + 1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (p == mot.size()) return std::nullopt;
  int64_t valeur = 0;
  for (; p < mot.size(); ++p) {
    const int d = ChiffreDe(mot[p], base);
    if (d < 0) return std::nullopt;
    valeur = valeur * base + d;
    if (valeur > 2147483648LL) return std::nullopt;
  }
  if (negatif) valeur = -valeur;
  if (valeur > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(valeur);
}

// ---- Écriture ----

TEcriture::~TEcriture() { Abandonne(); }

void TEcriture::Abandonne() {
  if (fd_ != kAucun) systeme::Ferme(fd_);
  fd_ = kAucun;
  if (!temporaire_.empty()) systeme::Efface(temporaire_);
  temporaire_.clear();
}

bool TEcriture::Ouvre(const common::TLiaison& liaison) {
  Abandonne();  // un temporaire resté d'une ouverture précédente
  if (!NomPermis(liaison)) return false;
  cible_ = *liaison;

  // Ce qu'une ouverture en écriture de la cible refuserait reste refusé.
  const systeme::TCible cible = systeme::ExamineCible(cible_);
  if (!cible.permise) return false;

  const std::size_t barre = cible_.find_last_of(systeme::kSeparateurs);
  const std::string dossier = barre == std::string::npos ? "" : cible_.substr(0, barre + 1);
  const std::string nom = barre == std::string::npos ? cible_ : cible_.substr(barre + 1);
  if (nom.empty()) return false;

  // Nom caché, propre au processus ; un reste d'une exécution précédente fait passer au suivant.
  static unsigned compteur = 0;
  for (int essai = 0; essai < 100; ++essai) {
    temporaire_ = dossier + "." + nom + ".~" + std::to_string(systeme::Processus()) + "-" +
                  std::to_string(compteur++);
    bool existe = false;
    fd_ = systeme::CreeExclusif(temporaire_, cible.droits, existe);
    if (!existe) break;
  }
  if (fd_ == kAucun) temporaire_.clear();
  return fd_ != kAucun;
}

std::optional<TErreurES> TEcriture::EcritLigne(std::string_view ligne) {
  std::string contenu;
  contenu.reserve(ligne.size() + 2);
  contenu.append(ligne).append("\r\n");

  int erreur = systeme::EcritTout(fd_, contenu.data(), contenu.size());
  if (erreur == 0) {
    const TDescripteur fd = fd_;
    fd_ = kAucun;
    erreur = systeme::FermeEtRemplace(fd, temporaire_, cible_);
  }
  if (erreur != 0) {
    Abandonne();
    return ErreurSysteme(erreur);
  }
  temporaire_.clear();
  return std::nullopt;
}

// ---- Lecture ----

TLecture::~TLecture() {
  if (fd_ != kAucun) systeme::Ferme(fd_);
}

bool TLecture::Ouvre(const common::TLiaison& liaison) {
  if (!NomPermis(liaison)) return false;
  fd_ = systeme::OuvreLecture(*liaison);
  return fd_ != kAucun;
}

int TLecture::Octet() {
  if (position_ < lus_) return static_cast<unsigned char>(tampon_[position_++]);
  if (erreur_ != 0) return -1;
  const long n = systeme::Lit(fd_, tampon_, sizeof tampon_, erreur_);
  if (n <= 0) return -1;
  lus_ = n;
  position_ = 1;
  return static_cast<unsigned char>(tampon_[0]);
}

std::optional<TErreurES> TLecture::LitLigne(std::string& ligne) {
  ligne.clear();
  for (int c = Octet(); c >= 0 && c != '\r' && c != kCtrlZ; c = Octet()) ligne += static_cast<char>(c);
  if (erreur_ != 0) return ErreurSysteme(erreur_);
  return std::nullopt;
}

std::optional<TErreurES> TLecture::LitEntier(int32_t& valeur) {
  int c = Octet();
  while (c >= 0 && c != kCtrlZ && c <= ' ') c = Octet();
  std::string mot;
  while (c > ' ' && mot.size() <= kMotMax) {
    mot += static_cast<char>(c);
    c = Octet();
  }
  if (erreur_ != 0) return ErreurSysteme(erreur_);
  if (mot.empty()) {
    valeur = 0;
    return std::nullopt;
  }
  // Un mot plus long que 32 caractères n'est pas tronqué en un autre nombre : il est refusé.
  const std::optional<int32_t> lu = mot.size() <= kMotMax ? EntierDeMot(mot) : std::nullopt;
  if (!lu) return ErreurCode(kNombreIncorrect);
  valeur = *lu;
  return std::nullopt;
}

}  // namespace exchange
