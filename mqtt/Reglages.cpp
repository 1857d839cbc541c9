#include "mqtt/Reglages.h"

#include <cstdlib>
#include <fstream>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "common/Utf8.h"

namespace mqtt {

namespace {

constexpr std::size_t kIdentifiantsMax = 4096;

bool CaractereHote(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

}  // namespace

std::optional<TAdresse> LitAdresse(std::string_view url) {
  TAdresse a;
  if (url.starts_with("mqtts://")) {
    a.tls = true;
    a.port = 8883;
    url.remove_prefix(8);
  } else if (url.starts_with("mqtt://")) {
    url.remove_prefix(7);
  } else {
    return std::nullopt;
  }
  if (!url.empty() && url.back() == '/') url.remove_suffix(1);
  // hôte[:port], ou [IPv6][:port]
  std::string_view hote = url, port;
  bool avecPort = false;
  if (url.starts_with("[")) {
    const std::size_t fin = url.find(']');
    if (fin == std::string_view::npos) return std::nullopt;
    // For "[::1]:1884", fin is 4, so the host is "::1" and the remainder ":1884".
    hote = url.substr(1, fin - 1);
    const std::string_view reste = url.substr(fin + 1);
    if (!reste.empty() && reste.front() != ':') return std::nullopt;
    avecPort = !reste.empty();
    if (avecPort) port = reste.substr(1);
    if (hote.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) return std::nullopt;
  } else {
    // Splitting at the first colon leaves a second one in the port, where the digit check refuses
    // it; an IPv6 address therefore needs its brackets.
    const std::size_t deux = url.find(':');
    avecPort = deux != std::string_view::npos;
    if (avecPort) hote = url.substr(0, deux), port = url.substr(deux + 1);
    for (const char c : hote)
      if (!CaractereHote(c)) return std::nullopt;
  }
  if (hote.empty() || hote.size() > 253) return std::nullopt;
  a.hote = std::string(hote);
  if (avecPort) {
    // Five digits at most keep n at or below 99999, so it cannot overflow before the range check.
    if (port.empty() || port.size() > 5) return std::nullopt;
    unsigned n = 0;
    for (const char c : port) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n == 0 || n > 65535) return std::nullopt;
    a.port = static_cast<uint16_t>(n);
  }
  return a;
}

TIdentifiantsLus LitIdentifiants(const std::string& chemin) {
  TIdentifiantsLus l;
#if !defined(_WIN32)
  struct stat etat {};
  if (stat(chemin.c_str(), &etat) != 0) {
    l.erreur = "fichier d'identifiants introuvable : " + chemin;
    return l;
  }
  if ((etat.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    l.erreur = "fichier d'identifiants lisible par d'autres que son propriétaire (chmod 600 " + chemin + ")";
    return l;
  }
#endif
  std::ifstream f(chemin, std::ios::binary);
  if (!f) {
    l.erreur = "fichier d'identifiants illisible : " + chemin;
    return l;
  }
  std::string texte;
  char tampon[512];
  // The last, shorter block makes read() fail although it delivered bytes; gcount() keeps them
  // from being lost.
  while (f.read(tampon, sizeof tampon) || f.gcount() > 0) {
    texte.append(tampon, static_cast<std::size_t>(f.gcount()));
    if (texte.size() > kIdentifiantsMax) {
      l.erreur = "fichier d'identifiants trop grand : " + chemin;
      return l;
    }
  }
  // LF goes before CR, so that a CRLF ending is removed whole.
  if (texte.ends_with("\n")) texte.pop_back();
  if (texte.ends_with("\r")) texte.pop_back();
  // The first colon separates, so the password may contain others: "u:a:b" gives "a:b". "u:" is
  // accepted with an empty password.
  const std::size_t deux = texte.find(':');
  if (deux == 0 || deux == std::string::npos || texte.find('\n') != std::string::npos || !common::EstUtf8(texte)) {
    l.erreur = "fichier d'identifiants mal formé (une ligne « utilisateur:motdepasse ») : " + chemin;
    return l;
  }
  l.identifiants = TIdentifiants{texte.substr(0, deux), texte.substr(deux + 1)};
  return l;
}

std::optional<TIdentifiants> IdentifiantsDuMilieu() {
  const char* utilisateur = std::getenv("LUMO_MQTT_UTILISATEUR");
  if (utilisateur == nullptr || *utilisateur == '\0') return std::nullopt;
  const char* motDePasse = std::getenv("LUMO_MQTT_MOT_DE_PASSE");
  return TIdentifiants{utilisateur, motDePasse != nullptr ? motDePasse : ""};
}

}  // namespace mqtt
