// Journal des appels reçus par un pilote d'essai, que les tests cherchent dans la bibliothèque.
// Chaque pilote d'essai l'inclut une fois et définit RemetEtat (rien s'il n'a pas d'état).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "driver/lumo_pilote.h"

namespace {

std::string& Journal() {
  static std::string journal;
  return journal;
}

// Une ligne par appel : le nom du point d'entrée et ses arguments, « stdsad(1,2.5) ».
[[gnu::format(printf, 1, 2)]] void Note(const char* format, ...) {
  char ligne[128];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(ligne, sizeof ligne, format, arguments);
  va_end(arguments);
  Journal() += ligne;
  Journal() += '\n';
}

// Remet le pilote dans son état de départ (propre à chaque pilote).
void RemetEtat();

}  // namespace

// Les appels reçus depuis le chargement ou le dernier essai_efface, une ligne chacun.
LUMO_PILOTE(const char*) essai_journal(void) { return Journal().c_str(); }

// Vide le journal et remet le pilote dans son état de départ.
LUMO_PILOTE(void) essai_efface(void) {
  Journal().clear();
  RemetEtat();
}
