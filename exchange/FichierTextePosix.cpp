// Fichiers texte d'une ligne sous POSIX : open, write, rename ; erreurs de errno.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "exchange/FichierTexte.h"

namespace exchange {

namespace {

// Droits d'un fichier créé, comme les donnerait une création ordinaire (umask lu une fois).
mode_t ModeCreation() {
  static const mode_t mode = [] {
    const mode_t masque = ::umask(0);
    ::umask(masque);
    return static_cast<mode_t>(0666 & ~masque);
  }();
  return mode;
}

}  // namespace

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

// ---- Écriture ----

TEcriture::~TEcriture() { Abandonne(); }

void TEcriture::Abandonne() {
  if (fd_ >= 0) ::close(static_cast<int>(fd_));
  fd_ = kAucun;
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
  if (mode != ModeCreation()) ::fchmod(static_cast<int>(fd_), mode);
  return true;
}

std::optional<TErreurES> TEcriture::EcritLigne(std::string_view ligne) {
  std::string contenu;
  contenu.reserve(ligne.size() + 2);
  contenu.append(ligne).append("\r\n");

  std::size_t fait = 0;
  while (fait < contenu.size()) {
    const ssize_t n = ::write(static_cast<int>(fd_), contenu.data() + fait, contenu.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int erreur = n < 0 ? errno : ENOSPC;
      Abandonne();
      return ErreurSysteme(erreur);
    }
    fait += static_cast<std::size_t>(n);
  }
  const int fd = static_cast<int>(fd_);
  fd_ = kAucun;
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
  if (fd_ >= 0) ::close(static_cast<int>(fd_));
}

bool TLecture::Ouvre(const common::TLiaison& liaison) {
  if (!liaison || liaison->empty()) return false;
  // Sans blocage : un tube nommé posé sous le nom ne doit pas geler la fenêtre.
  fd_ = ::open(liaison->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) return false;
  struct stat etat;
  if (::fstat(static_cast<int>(fd_), &etat) != 0 || !S_ISREG(etat.st_mode)) {
    ::close(static_cast<int>(fd_));
    fd_ = kAucun;
    return false;
  }
  return true;
}

int TLecture::Octet() {
  if (position_ < lus_) return static_cast<unsigned char>(tampon_[position_++]);
  if (erreur_ != 0) return -1;
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(fd_), tampon_, sizeof tampon_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) erreur_ = errno;
    if (n <= 0) return -1;
    lus_ = n;
    position_ = 1;
    return static_cast<unsigned char>(tampon_[0]);
  }
}

}  // namespace exchange

#endif
