/*
 * Splits and decodes request targets, and composes response headers and chunked body pieces, all
 * as plain text without touching a socket. Parametre and DecodeSegment share Decode and differ in
 * how they treat a plus sign. A response made by Entete without a length must have its body passed
 * through Morceau and end with an empty piece.
 */
#include "web/Http.h"

#include <charconv>
#include <cstdint>

namespace web {

namespace {

std::string_view Raison(int statut) {
  switch (statut) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

int Hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Works byte by byte and does not check that the result is valid UTF-8: %C3 gives 12 * 16 + 3 =
// 195. One bad escape rejects the whole text.
std::optional<std::string> Decode(std::string_view texte, bool plusEspace = true) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] == '+' && plusEspace) {
      sortie += ' ';
    } else if (texte[i] != '%') {
      sortie += texte[i];
    } else {
      // Two digits must follow the percent sign: in "%41" the index 2 exists and passes, in "%4"
      // it does not.
      if (i + 2 >= texte.size()) return std::nullopt;
      const int fort = Hexa(texte[i + 1]);
      const int faible = Hexa(texte[i + 2]);
      if (fort < 0 || faible < 0) return std::nullopt;
      sortie += static_cast<char>(fort * 16 + faible);
      i += 2;
    }
  }
  return sortie;
}

}  // namespace

std::string_view CheminCible(std::string_view cible) { return cible.substr(0, cible.find('?')); }

std::optional<std::string> Parametre(std::string_view cible, std::string_view nom) {
  const std::size_t question = cible.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  std::string_view reste = cible.substr(question + 1);
  reste = reste.substr(0, reste.find('#'));
  while (!reste.empty()) {
    const std::size_t et = reste.find('&');
    const std::string_view paire = reste.substr(0, et);
    // The end is handled apart because npos + 1 wraps to 0: substr would return the same text
    // again and the loop would never finish.
    reste = et == std::string_view::npos ? std::string_view() : reste.substr(et + 1);
    const std::size_t egal = paire.find('=');
    const std::optional<std::string> cle = Decode(paire.substr(0, egal));
    // A key that cannot be decoded is skipped and the search goes on, whereas a bad value under
    // the right key ends it with nothing.
    if (!cle || *cle != nom) continue;
    // A name without an equals sign counts as present with an empty value, distinct from a missing
    // one.
    return egal == std::string_view::npos ? std::optional<std::string>("") : Decode(paire.substr(egal + 1));
  }
  return std::nullopt;
}

std::optional<std::string> DecodeSegment(std::string_view segment) { return Decode(segment, false); }

std::string Entete(int statut, std::string_view type, std::optional<std::size_t> longueur,
                   std::string_view autres, bool garde) {
  std::string texte = "HTTP/1.1 " + std::to_string(statut) + " ";
  texte += Raison(statut);
  texte += "\r\nContent-Type: ";
  texte += type;
  texte += longueur ? "\r\nContent-Length: " + std::to_string(*longueur) : "\r\nTransfer-Encoding: chunked";
  texte +=
      "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer"
      "\r\nX-Frame-Options: DENY\r\n";
  if (!garde) texte += "Connection: close\r\n";
  texte += autres;
  texte += "\r\n";
  return texte;
}

std::string Morceau(std::string_view donnees) {
  char taille[24];
  // The size is in hexadecimal, as chunked coding requires: 300 bytes give "12c". A 64-bit size
  // takes at most 16 digits, so the buffer suffices.
  const auto fin = std::to_chars(taille, taille + sizeof taille, donnees.size(), 16).ptr;
  std::string texte(taille, fin);
  texte += "\r\n";
  texte += donnees;
  texte += "\r\n";  // vide : « 0 CR LF CR LF », la fin du corps
  return texte;
}

}  // namespace web
