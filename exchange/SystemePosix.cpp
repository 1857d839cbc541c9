// Opérations de fichiers sous POSIX : open, write, rename ; erreurs de errno.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "exchange/Systeme.h"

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

int Fd(TDescripteur fd) { return static_cast<int>(fd); }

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

namespace systeme {

const char* const kSeparateurs = "/";

unsigned long Processus() { return static_cast<unsigned long>(::getpid()); }

TCible ExamineCible(const std::string& cible) {
  // Un lien n'est pas suivi : il sera remplacé. Un fichier garde ses droits.
  struct stat etat;
  if (::lstat(cible.c_str(), &etat) != 0) return {errno == ENOENT, 0};
  if (S_ISDIR(etat.st_mode)) return {false, 0};
  if (!S_ISREG(etat.st_mode)) return {true, 0};
  if (::access(cible.c_str(), W_OK) != 0) return {false, 0};
  const mode_t mode = etat.st_mode & 07777;
  return {true, mode == ModeCreation() ? 0u : static_cast<unsigned>(mode)};
}

TDescripteur CreeExclusif(const std::string& chemin, unsigned droits, bool& existe) {
  const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  existe = fd < 0 && errno == EEXIST;
  if (fd >= 0 && droits != 0) ::fchmod(fd, static_cast<mode_t>(droits));
  return fd < 0 ? kAucun : fd;
}

int EcritTout(TDescripteur fd, const char* donnees, std::size_t taille) {
  while (taille > 0) {
    const ssize_t n = ::write(Fd(fd), donnees, taille);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    donnees += n;
    taille -= static_cast<std::size_t>(n);
  }
  return 0;
}

int FermeEtRemplace(TDescripteur fd, const std::string& temporaire, const std::string& cible) {
  if (::close(Fd(fd)) != 0 || ::rename(temporaire.c_str(), cible.c_str()) != 0) return errno;
  return 0;
}

TDescripteur OuvreLecture(const std::string& chemin) {
  // Sans blocage : un tube nommé posé sous le nom ne doit pas geler la fenêtre.
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return kAucun;
  struct stat etat;
  if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    ::close(fd);
    return kAucun;
  }
  return fd;
}

long Lit(TDescripteur fd, char* tampon, std::size_t taille, int& erreur) {
  for (;;) {
    const ssize_t n = ::read(Fd(fd), tampon, taille);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) erreur = errno;
    return static_cast<long>(n);
  }
}

void Ferme(TDescripteur fd) { ::close(Fd(fd)); }

void Efface(const std::string& chemin) { ::unlink(chemin.c_str()); }

}  // namespace systeme
}  // namespace exchange

#endif
