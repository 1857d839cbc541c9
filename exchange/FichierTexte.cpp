// Fichiers texte d'une ligne : écriture par un temporaire renommé ou sur place, lecture d'une
// ligne ou d'un entier, textes des erreurs. Les opérations de la plate-forme sont dans Systeme*.cpp.
#include "exchange/FichierTexte.h"

#include <algorithm>
#include <string>
#include <utility>

#include "exchange/Systeme.h"

namespace exchange {

namespace {

constexpr int kCtrlZ = 26;

int ChiffreDe(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < base ? d : -1;
}

// Un nom lié, non vide et sans octet nul : la plate-forme couperait le nom à cet octet et
// toucherait un autre fichier.
bool NomPermis(const TLiaison& liaison) {
  return liaison && !liaison->empty() && liaison->find('\0') == std::string::npos;
}

// Longueur d'un nom comme la plate-forme la borne : en octets, en unités UTF-16 sous Windows
// (un caractère hors du plan de base en prend deux).
std::size_t LongueurNom(std::string_view nom) {
#ifdef _WIN32
  std::size_t unites = 0;
  for (const char c : nom) {
    const unsigned char o = static_cast<unsigned char>(c);
    if ((o & 0xC0) != 0x80) unites += o >= 0xF0 ? 2 : 1;
  }
  return unites;
#else
  return nom.size();
#endif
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

std::string NomTemporaire(std::string_view nom) {
  std::string temporaire = "." + std::string(nom) + "~";
  if (temporaire.size() <= kNomFichierMax) return temporaire;
  // Empreinte FNV-1a du nom entier : deux noms au même début gardent chacun leur temporaire.
  uint32_t empreinte = 2166136261u;
  for (const char c : nom) empreinte = (empreinte ^ static_cast<unsigned char>(c)) * 16777619u;
  static constexpr char kHexa[] = "0123456789abcdef";
  std::string suffixe = "~";
  for (int decalage = 28; decalage >= 0; decalage -= 4) suffixe += kHexa[(empreinte >> decalage) & 15];
  // Le début gardé s'arrête avant un octet de suite UTF-8 : pas de caractère coupé.
  std::size_t garde = kNomFichierMax - 1 - suffixe.size();
  while (garde > 0 && (static_cast<unsigned char>(nom[garde]) & 0xC0) == 0x80) --garde;
  return "." + std::string(nom.substr(0, garde)) + suffixe;
}

TEcriture::~TEcriture() { Abandonne(); }

void TEcriture::Abandonne() {
  if (fd_ != kAucun) {
    if (temporaire_.empty()) systeme::Ferme(fd_);
    else systeme::Abandonne(fd_, temporaire_);
  }
  fd_ = kAucun;
  temporaire_.clear();
}

bool TEcriture::Ouvre(const TLiaison& liaison) {
  Abandonne();  // une ouverture précédente restée sans écriture
  if (!NomPermis(liaison)) return false;
  cible_ = *liaison;

  // Ce qu'une ouverture en écriture de la cible refuserait reste refusé.
  const systeme::TCible cible = systeme::ExamineCible(cible_);
  if (cible.maniere == systeme::TManiere::Sautee) return false;
  const std::size_t barre = cible_.find_last_of(systeme::kSeparateurs);
  const std::size_t debut = barre == std::string::npos ? 0 : barre + 1;
  // Un nom que la plate-forme refuse : nom incorrect, comme pour une ouverture ordinaire.
  if (debut == cible_.size() || LongueurNom(std::string_view(cible_).substr(debut)) > kNomFichierMax)
    return false;

  if (cible.maniere == systeme::TManiere::Remplacee) {
    temporaire_ = cible_.substr(0, debut) + NomTemporaire(std::string_view(cible_).substr(debut));
    bool occupe = false;
    fd_ = systeme::OuvreTemporaire(temporaire_, cible, occupe);
    if (fd_ != kAucun) return true;
    temporaire_.clear();
    if (occupe) return false;  // une autre écriture de la même cible est en cours
    // Temporaire impossible (dossier fermé, nom tenu par un autre utilisateur) : sur place.
  }
  fd_ = systeme::OuvreSurPlace(cible_, cible.existe);
  return fd_ != kAucun;
}

std::optional<TErreurES> TEcriture::EcritLigne(std::string_view ligne) {
  std::string contenu;
  contenu.reserve(ligne.size() + 2);
  contenu.append(ligne).append("\r\n");

  int erreur = systeme::EcritTout(fd_, contenu.data(), contenu.size());
  if (erreur == 0) {
    const TDescripteur fd = fd_;
    const std::string temporaire = std::move(temporaire_);
    fd_ = kAucun;
    temporaire_.clear();
    erreur = temporaire.empty() ? systeme::FermeEcrit(fd) : systeme::FermeEtRemplace(fd, temporaire, cible_);
  }
  if (erreur != 0) {
    Abandonne();
    return ErreurSysteme(erreur);
  }
  return std::nullopt;
}

// ---- Lecture ----

bool TLectureFichier::Ouvre(const TLiaison& liaison) {
  taille_ = 0;
  erreur_ = 0;
  if (!NomPermis(liaison)) return false;
  const TDescripteur fd = systeme::OuvreLecture(*liaison);
  if (fd == kAucun) return false;
  // Le début seulement : un fichier démesuré ne gèle pas la fenêtre.
  while (taille_ < sizeof tampon_) {
    const long n = systeme::Lit(fd, tampon_ + taille_, sizeof tampon_ - taille_, erreur_);
    if (n <= 0) break;
    taille_ += static_cast<std::size_t>(n);
  }
  systeme::Ferme(fd);
  // Un fichier vide n'est pas encore écrit (un autre programme vient de le vider) : rien.
  return taille_ > 0 || erreur_ != 0;
}

std::optional<TErreurES> TLectureFichier::LitLigne(std::string& ligne) const {
  if (erreur_ != 0) return ErreurSysteme(erreur_);
  const std::size_t borne = std::min(taille_, kLectureMax);
  std::size_t fin = 0;
  while (fin < borne && tampon_[fin] != '\r' && tampon_[fin] != kCtrlZ) ++fin;
  ligne.assign(tampon_, fin);
  return std::nullopt;
}

std::optional<TErreurES> TLectureFichier::LitEntier(int32_t& valeur) const {
  if (erreur_ != 0) return ErreurSysteme(erreur_);
  // Les blancs ne se sautent que jusqu'à la borne ; un mot commencé avant peut la dépasser.
  const std::size_t borne = std::min(taille_, kLectureMax);
  std::size_t p = 0;
  while (p < borne && tampon_[p] != kCtrlZ && static_cast<unsigned char>(tampon_[p]) <= ' ') ++p;
  std::size_t fin = p;
  if (p < borne)
    while (fin < taille_ && static_cast<unsigned char>(tampon_[fin]) > ' ' && fin - p <= kMotMax) ++fin;
  if (fin == p) {
    valeur = 0;
    return std::nullopt;
  }
  // Un mot plus long que kMotMax caractères n'est pas tronqué en un autre nombre : il est refusé.
  const std::string_view mot(tampon_ + p, fin - p);
  const std::optional<int32_t> lu = mot.size() <= kMotMax ? EntierDeMot(mot) : std::nullopt;
  if (!lu) return ErreurCode(kNombreIncorrect);
  valeur = *lu;
  return std::nullopt;
}

}  // namespace exchange
