// Pilote d'essai dont les textes sont écrits octet par octet en page de code 1252 (celle d'un
// Windows français), quelle que soit celle de la compilation : « é » est l'octet E9, « € »
// l'octet 80 (un caractère de commande en Latin-1). EA nommées 0 à 2, la dernière plus longue
// que ce que Lumo lit d'un texte ; puis, de 3 à 11, des textes UTF-8 (ceux d'un pilote Linux)
// plus longs eux aussi, où la borne tombe à chaque place d'un caractère de 2, 3 ou 4 octets.
#include <cstring>
#include <iterator>
#include <string>

#include "Journal.h"

namespace {

void RemetEtat() {}

char texteLong[301];

// Un préfixe ASCII puis un même caractère répété, jusqu'à 300 octets au moins.
struct TTexteUtf8 {
  const char* prefixe;
  const char* caractere;
};
const TTexteUtf8 kTextesUtf8[] = {
    {"a", "\xC3\xA9"},       {"ab", "\xC3\xA9"},       // é
    {"", "\xE2\x82\xAC"},    {"ab", "\xE2\x82\xAC"},   {"a", "\xE2\x82\xAC"},  // €
    {"", "\xF0\x9F\x8C\xA1"}, {"a", "\xF0\x9F\x8C\xA1"}, {"ab", "\xF0\x9F\x8C\xA1"},
    {"abc", "\xF0\x9F\x8C\xA1"},  // thermomètre, U+1F321
};

const char* TexteUtf8(std::size_t k) {
  static std::string textes[std::size(kTextesUtf8)];
  std::string& texte = textes[k];
  if (texte.empty())
    for (texte = kTextesUtf8[k].prefixe; texte.size() < 300;) texte += kTextesUtf8[k].caractere;
  return texte.c_str();
}

const char* NomEA(int32_t i) {
  if (texteLong[0] == '\0') std::memset(texteLong, '\xE9', sizeof texteLong - 1);  // 300 « é »
  switch (i) {
    case 0: return "Temp\xE9rature";
    case 1: return "Co\xFBt \x80/h";
    case 2: return texteLong;
  }
  const std::size_t k = static_cast<std::size_t>(i) - 3;
  return i >= 3 && k < std::size(kTextesUtf8) ? TexteUtf8(k) : nullptr;
}

}  // namespace

LUMO_PILOTE(const char*) stddetail(void) {
  Note("stddetail()");
  return "Thermom\xE8tre \xE0 r\xE9sistance";
}
LUMO_PILOTE(const char*) stdnead(int32_t i) {
  Note("stdnead(%d)", i);
  return NomEA(i);
}
LUMO_PILOTE(double) stdead(int32_t i) {
  Note("stdead(%d)", i);
  return 20.0 + i;
}
