#include "exchange/FichierTexte.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace exchange {

namespace {

constexpr int kCtrlZ = 26;
constexpr std::size_t kMotMax = 32;

// Droits d'un fichier créé, comme les donnerait une création ordinaire (umask lu une fois).
mode_t ModeCreation() {
  static const mode_t mode = [] {
    const mode_t masque = ::umask(0);
    ::umask(masque);
    return static_cast<mode_t>(0666 & ~masque);
  }();
  return mode;
}

int ChiffreDe(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < base ? d : -1;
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

TErreurES ErreurSysteme(int erreur) {
  switch (erreur) {
    case ENOENT: return ErreurCode(kFichierIntrouvable);
    case ENAMETOOLONG:
    case EINVAL: return ErreurCode(kNomIncorrect);
    case EMFILE:
    case ENFILE: return ErreurCode(kTropDeFichiers);
    case EACCES:
    case EPERM:
    case EROFS: return ErreurCode(kAccesRefuse);
    case ENOSPC:
    case EDQUOT: return ErreurCode(kDisquePlein);
    // Hors tableau : le numéro de la plate-forme, même s'il ressemble à un code du tableau.
    default: return {erreur, "Erreur E/S " + std::to_string(erreur)};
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
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporaire_.empty()) ::unlink(temporaire_.c_str());
  temporaire_.clear();
}

bool TEcriture::Ouvre(const common::TLiaison& liaison) {
  if (!liaison || liaison->empty()) return false;
  cible_ = *liaison;

  // Ce qu'une ouverture en écriture de la cible refuserait reste refusé : un dossier, un
  // fichier protégé. Un lien, lui, n'est pas suivi : il sera remplacé.
  mode_t mode = ModeCreation();
  struct stat etat;
  if (::lstat(cible_.c_str(), &etat) == 0) {
    if (S_ISDIR(etat.st_mode)) return false;
    if (S_ISREG(etat.st_mode)) {
      if (::access(cible_.c_str(), W_OK) != 0) return false;
      mode = etat.st_mode & 07777;
    }
  } else if (errno != ENOENT) {
    return false;
  }

  const std::size_t barre = cible_.rfind('/');
  const std::string dossier = barre == std::string::npos ? "" : cible_.substr(0, barre + 1);
  const std::string nom = barre == std::string::npos ? cible_ : cible_.substr(barre + 1);
  if (nom.empty()) return false;

  // Nom caché, propre au processus ; un reste d'une exécution précédente fait passer au suivant.
  static unsigned compteur = 0;
  for (int essai = 0; essai < 100; ++essai) {
    temporaire_ = dossier + "." + nom + ".~" + std::to_string(::getpid()) + "-" +
                  std::to_string(compteur++);
    fd_ = ::open(temporaire_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    if (errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temporaire_.clear();
    return false;
  }
  if (mode != ModeCreation()) ::fchmod(fd_, mode);
  return true;
}

std::optional<TErreurES> TEcriture::EcritLigne(std::string_view ligne) {
  std::string contenu;
  contenu.reserve(ligne.size() + 2);
  contenu.append(ligne).append("\r\n");

  std::size_t fait = 0;
  while (fait < contenu.size()) {
    const ssize_t n = ::write(fd_, contenu.data() + fait, contenu.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int erreur = n < 0 ? errno : ENOSPC;
      Abandonne();
      return ErreurSysteme(erreur);
    }
    fait += static_cast<std::size_t>(n);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 || ::rename(temporaire_.c_str(), cible_.c_str()) != 0) {
    const int erreur = errno;
    Abandonne();
    return ErreurSysteme(erreur);
  }
  temporaire_.clear();
  return std::nullopt;
}

// ---- Lecture ----

TLecture::~TLecture() {
  if (fd_ >= 0) ::close(fd_);
}

bool TLecture::Ouvre(const common::TLiaison& liaison) {
  if (!liaison || liaison->empty()) return false;
  // Sans blocage : un tube nommé posé sous le nom ne doit pas geler la fenêtre.
  fd_ = ::open(liaison->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) return false;
  struct stat etat;
  if (::fstat(fd_, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

int TLecture::Octet() {
  if (position_ < lus_) return static_cast<unsigned char>(tampon_[position_++]);
  if (erreur_ != 0) return -1;
  for (;;) {
    const ssize_t n = ::read(fd_, tampon_, sizeof tampon_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) erreur_ = errno;
    if (n <= 0) return -1;
    lus_ = n;
    position_ = 1;
    return static_cast<unsigned char>(tampon_[0]);
  }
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
