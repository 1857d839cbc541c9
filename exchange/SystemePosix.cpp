// Opérations de fichiers sous POSIX : open, write, rename, flock ; erreurs de errno.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/file.h>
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

namespace {

// Dossier d'un chemin : ce qui précède le dernier « / », ou le dossier courant.
std::string Dossier(const std::string& chemin) {
  const std::size_t barre = chemin.find_last_of('/');
  if (barre == std::string::npos) return ".";
  return barre == 0 ? "/" : chemin.substr(0, barre);
}

}  // namespace

TCible ExamineCible(const std::string& cible) {
  const TCible sautee{TManiere::Sautee, false, 0, -1};
  struct stat etat;
  if (::lstat(cible.c_str(), &etat) != 0)
    return errno == ENOENT ? TCible{TManiere::Remplacee, false, ModeCreation(), -1} : sautee;
  if (S_ISDIR(etat.st_mode)) return sautee;

  // Le remplacement demande un dossier ouvert à l'écriture, où le collant (1777) n'empêche
  // pas de retirer l'ancien nom.
  const std::string dossier = Dossier(cible);
  struct stat etatDossier;
  const uid_t moi = ::geteuid();
  const bool remplacable =
      ::stat(dossier.c_str(), &etatDossier) == 0 && ::access(dossier.c_str(), W_OK | X_OK) == 0 &&
      ((etatDossier.st_mode & S_ISVTX) == 0 || moi == 0 || etat.st_uid == moi || etatDossier.st_uid == moi);

  // Un lien n'est pas suivi : il est remplacé, ou la voie sautée. De même un tube ou un
  // périphérique.
  if (!S_ISREG(etat.st_mode))
    return remplacable ? TCible{TManiere::Remplacee, true, ModeCreation(), -1} : sautee;

  if (::access(cible.c_str(), W_OK) != 0) return sautee;
  // Le temporaire serait à nous : le fichier d'un autre, ou qui a d'autres noms, s'écrit sur
  // place, comme le ferait une écriture ordinaire.
  if (!remplacable || etat.st_uid != moi || etat.st_nlink != 1)
    return TCible{TManiere::SurPlace, true, 0, -1};
  return TCible{TManiere::Remplacee, true, static_cast<unsigned>(etat.st_mode & 07777),
                static_cast<long>(etat.st_gid)};
}

TDescripteur OuvreTemporaire(const std::string& chemin, const TCible& cible, bool& occupe) {
  occupe = false;
  for (int essai = 0; essai < 2; ++essai) {
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Un lien ou autre chose sous le nom du temporaire : retiré s'il se peut, puis nouvel essai.
      if (errno != ELOOP || ::unlink(chemin.c_str()) != 0) return kAucun;
      continue;
    }
    struct stat etat;
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_uid != ::geteuid() ||
        etat.st_nlink != 1) {
      ::close(fd);
      return kAucun;  // pas le nôtre (laissé par un autre utilisateur) : il n'est pas touché
    }
    // Réservé à cette écriture : une autre instance qui écrit la même cible le tient déjà.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      occupe = true;
      return kAucun;
    }
    // Entre l'ouverture et le verrou, l'autre écriture a pu le renommer sur la cible.
    struct stat nom;
    if (::lstat(chemin.c_str(), &nom) != 0 || nom.st_ino != etat.st_ino || nom.st_dev != etat.st_dev) {
      ::close(fd);
      continue;
    }
    const bool groupe = cible.groupe < 0 || static_cast<gid_t>(cible.groupe) == etat.st_gid ||
                        ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(cible.groupe)) == 0;
    if (!groupe || ::ftruncate(fd, 0) != 0 || ::fchmod(fd, static_cast<mode_t>(cible.droits)) != 0) {
      // Le groupe de la cible nous est refusé : le remplacement le changerait.
      Abandonne(fd, chemin);
      return kAucun;
    }
    return fd;
  }
  return kAucun;
}

TDescripteur OuvreSurPlace(const std::string& chemin, bool existe) {
  // Sans O_CREAT pour un fichier qui existe : dans un dossier collant, le noyau peut refuser
  // O_CREAT sur le fichier d'un autre utilisateur (protected_regular).
  const int drapeaux = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = existe ? ::open(chemin.c_str(), drapeaux) : ::open(chemin.c_str(), drapeaux | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return kAucun;
  struct stat etat;
  if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return kAucun;
  }
  return fd;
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

int FermeEcrit(TDescripteur fd) { return ::close(Fd(fd)) == 0 ? 0 : errno; }

int FermeEtRemplace(TDescripteur fd, const std::string& temporaire, const std::string& cible) {
  // Renommé avant d'être fermé : le verrou tient jusqu'à ce que le nom soit celui de la cible.
  if (::rename(temporaire.c_str(), cible.c_str()) != 0) {
    const int erreur = errno;
    Abandonne(fd, temporaire);
    return erreur;
  }
  return FermeEcrit(fd);
}

void Abandonne(TDescripteur fd, const std::string& temporaire) {
  ::unlink(temporaire.c_str());
  ::close(Fd(fd));
}

TDescripteur OuvreLecture(const std::string& chemin) {
  // Sans blocage : un tube nommé posé sous le nom ne doit pas geler la fenêtre. Jamais à
  // travers un lien : il pourrait désigner un fichier que l'utilisateur ne veut pas montrer.
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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

}  // namespace systeme
}  // namespace exchange

#endif
