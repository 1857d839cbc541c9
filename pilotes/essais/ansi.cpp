// Pilote d'essai dont les textes sont écrits octet par octet en page de code 1252 (celle d'un
// Windows français), quelle que soit celle de la compilation : « é » est l'octet E9, « € »
// l'octet 80 (un caractère de commande en Latin-1). EA nommées 0 à 2, la dernière plus longue
// que ce que Lumo lit d'un texte.
#include <cstring>

#include "Journal.h"

namespace {

void RemetEtat() {}

char texteLong[301];

const char* NomEA(int32_t i) {
  if (texteLong[0] == '\0') std::memset(texteLong, '\xE9', sizeof texteLong - 1);  // 300 « é »
  switch (i) {
    case 0: return "Temp\xE9rature";
    case 1: return "Co\xFBt \x80/h";
    case 2: return texteLong;
    default: return nullptr;
  }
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
