#include "Prise.h"

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace essais {

namespace {

#if defined(_WIN32)
using TNatif = SOCKET;
// Winsock prêt pour tout le programme.
struct TWinsock {
  TWinsock() {
    WSADATA donnees;
    WSAStartup(MAKEWORD(2, 2), &donnees);
  }
} winsock;
void FermeNatif(TNatif p) { closesocket(p); }
#else
using TNatif = int;
void FermeNatif(TNatif p) { ::close(p); }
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
}

TPrise::~TPrise() { Ferme(); }

void TPrise::Ferme() {
  if (prise_ == -1) return;
  FermeNatif(Natif(prise_));
  prise_ = -1;
  connectee_ = false;
}

bool TPrise::Envoie(std::string_view texte) {
  while (!texte.empty()) {
    const auto n = ::send(Natif(prise_), texte.data(), static_cast<int>(texte.size()), 0);
    if (n <= 0) return false;
    texte.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string TPrise::LigneEtat(int delaiSecondes) {
#if defined(_WIN32)
  const DWORD delai = static_cast<DWORD>(delaiSecondes) * 1000;
#else
  const timeval delai{delaiSecondes, 0};
#endif
  setsockopt(Natif(prise_), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&delai), sizeof delai);
  // Octet par octet : rien n'est lu au-delà des en-têtes.
  std::string recu;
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
