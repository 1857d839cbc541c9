/*
 * Wraps one blocking IPv4 TCP socket behind a single interface for Winsock and POSIX. The helpers
 * at the top absorb what differs: handle type, closing, timeout format, signal suppression and the
 * test for a closed peer. The constructor connects and sets the send timeout; a failed connection
 * is reported only through connectee_, so callers check it before going on. Calls that wait for
 * data set their own receive timeout first. The handle is kept in prise_, where -1 means closed.
 */
#include "Prise.h"

#if defined(_WIN32)
#if !defined(_WIN32_WINNT) || _WIN32_WINNT < 0x0600
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600  // WSAPoll
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>

namespace essais {

namespace {

#if defined(_WIN32)
using TNatif = SOCKET;
// Winsock prêt pour tout le programme.
struct TWinsock {
  // Runs during static initialisation, before main, because Winsock refuses socket calls until it
  // has been started.
  TWinsock() {
    WSADATA donnees;
    WSAStartup(MAKEWORD(2, 2), &donnees);
  }
} winsock;
void FermeNatif(TNatif p) { closesocket(p); }
constexpr int kSansSignal = 0;
// Winsock takes the timeout as a count of milliseconds, where POSIX wants a timeval.
void Delai(TNatif p, int option, std::chrono::milliseconds duree) {
  const DWORD delai = static_cast<DWORD>(duree.count());
  setsockopt(p, SOL_SOCKET, option, reinterpret_cast<const char*>(&delai), sizeof delai);
}
// Octets à lire sans attendre ; -1 : fermée en face.
int Disponible(TNatif p) {
  WSAPOLLFD attente{p, POLLRDNORM, 0};
  if (WSAPoll(&attente, 1, 0) <= 0) return 0;
  char c;
  const int n = ::recv(p, &c, 1, MSG_PEEK);
  return n > 0 ? n : -1;
}
#else
using TNatif = int;
void FermeNatif(TNatif p) { ::close(p); }
constexpr int kSansSignal = MSG_NOSIGNAL;  // une connexion coupée ne tue pas l'essai
void Delai(TNatif p, int option, std::chrono::milliseconds duree) {
  // Splits the duration into seconds and microseconds: 2500 ms gives 2 s and 500000 µs.
  const timeval delai{static_cast<time_t>(duree.count() / 1000), static_cast<suseconds_t>(duree.count() % 1000 * 1000)};
  setsockopt(p, SOL_SOCKET, option, &delai, sizeof delai);
}
// A socket is readable both when data waits and when the peer has closed; a peek tells them apart
// without consuming the byte.
int Disponible(TNatif p) {
  pollfd attente{p, POLLIN, 0};
  if (::poll(&attente, 1, 0) <= 0) return 0;
  char c;
  const auto n = ::recv(p, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  return n > 0 ? 1 : -1;
}
#endif

TNatif Natif(intptr_t p) { return static_cast<TNatif>(p); }

}  // namespace

TPrise::TPrise(const std::string& adresse, int port, int tamponReception) {
  const TNatif p = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  prise_ = static_cast<intptr_t>(p);
  if (tamponReception > 0)
    setsockopt(p, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&tamponReception), sizeof tamponReception);
  sockaddr_in cible{};
  cible.sin_family = AF_INET;
  cible.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, adresse.c_str(), &cible.sin_addr);
  connectee_ = ::connect(p, reinterpret_cast<const sockaddr*>(&cible), sizeof cible) == 0;
  Delai(p, SO_SNDTIMEO, std::chrono::seconds(10));
}

TPrise::~TPrise() { Ferme(); }

void TPrise::Ferme() {
  // Makes a second call harmless, as when the destructor follows an explicit Ferme.
  if (prise_ == -1) return;
  FermeNatif(Natif(prise_));
  prise_ = -1;
  connectee_ = false;
}

bool TPrise::Envoie(std::string_view texte) {
  // send may accept only part of the text, so the rest is sent again until nothing remains.
  while (!texte.empty()) {
    const auto n = ::send(Natif(prise_), texte.data(), static_cast<int>(texte.size()), kSansSignal);
    if (n <= 0) return false;
    texte.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::size_t TPrise::EnvoieSansFin(std::string_view motif, std::size_t maximum) {
  std::string bloc;
  while (bloc.size() < 65536) bloc += motif;
  std::size_t envoyes = 0;
  while (envoyes < maximum) {
    // The minimum trims the last block so that the total never exceeds maximum.
    const auto n = ::send(Natif(prise_), bloc.data(), static_cast<int>(std::min(bloc.size(), maximum - envoyes)),
                          kSansSignal);
    if (n <= 0) break;
    envoyes += static_cast<std::size_t>(n);
  }
  return envoyes;
}

bool TPrise::AttendsFermeture(std::chrono::milliseconds delai) {
  Delai(Natif(prise_), SO_RCVTIMEO, delai);
  char tampon[4096];
  for (;;) {
    const auto n = ::recv(Natif(prise_), tampon, sizeof tampon, 0);
    if (n == 0) return true;
    if (n < 0) {
#if defined(_WIN32)
      // An error other than the timeout, such as a reset, counts as a closure.
      return WSAGetLastError() != WSAETIMEDOUT;
#else
      return errno != EAGAIN && errno != EWOULDBLOCK;
#endif
    }
  }
}

bool TPrise::FermeeEnFace() { return Disponible(Natif(prise_)) < 0; }

void TPrise::FermeEcriture() {
#if defined(_WIN32)
  ::shutdown(Natif(prise_), SD_SEND);
#else
  ::shutdown(Natif(prise_), SHUT_WR);
#endif
}

std::string TPrise::LigneEtat(int delaiSecondes) {
  Delai(Natif(prise_), SO_RCVTIMEO, std::chrono::seconds(delaiSecondes));
  // Octet par octet : rien n'est lu au-delà des en-têtes.
  std::string recu;
  // Stops at the blank line that ends the headers, or at 16384 bytes; the length test keeps the
  // offset from going below zero.
  while (recu.size() < 16384 && (recu.size() < 4 || recu.compare(recu.size() - 4, 4, "\r\n\r\n") != 0)) {
    char c;
    if (::recv(Natif(prise_), &c, 1, 0) != 1) return {};
    recu += c;
  }
  return recu.substr(0, recu.find("\r\n"));
}

std::string RequeteGet(const std::string& chemin) {
  return "GET " + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

}  // namespace essais
