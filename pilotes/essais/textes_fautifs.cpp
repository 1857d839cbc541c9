// Pilote d'essai aux noms fautifs : EA0 sans zéro final (300 octets), EA1 dans un autre jeu de
// caractères que celui du système (Latin-1 sous Linux, UTF-8 sous Windows), EA2 avec une
// tabulation, EA3 et EA4 du même nom.
#include "driver/lumo_pilote.h"

namespace {
// 300 octets non nuls, sans zéro final : Lumo n'en lit que LUMO_TEXTE_MAX.
struct TSansFin {
  char octets[300];
  constexpr TSansFin() : octets() {
    for (char& c : octets) c = 'A';
  }
};
constexpr TSansFin kSansFin;
#ifdef _WIN32
const char* const kAutreJeu = "\xC3\xA9t\xC3\xA9 (UTF-8)";
#else
const char* const kAutreJeu = "\xE9t\xE9 (Latin-1)";
#endif
}  // namespace

LUMO_PILOTE(const char*) stddetail(void) { return "Pilote aux noms fautifs"; }
LUMO_PILOTE(const char*) stdnead(int32_t i) {
  switch (i) {
    case 0:
      return kSansFin.octets;
    case 1:
      return kAutreJeu;
    case 2:
      return "Tension\tV";
    case 3:
    case 4:
      return "Doublon";
    default:
      return nullptr;
  }
}
LUMO_PILOTE(double) stdead(int32_t i) { return i * 1.5 + 0.25; }
