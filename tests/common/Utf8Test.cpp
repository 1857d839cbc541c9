// UTF-8 strict, la règle de tout Lumo : ce qui est valide, ce qui est remplacé et comment, où
// recule une coupe.
#include <gtest/gtest.h>

#include <string>

#include "common/Utf8.h"

namespace {

const std::string kFFFD = "\xEF\xBF\xBD";

TEST(Utf8, InvalideRemplaceSequenceParSequence) {
  const struct {
    std::string entree, sortie;
  } cas[] = {
      {"Température", "Température"},
      {"\xF0\x9F\x8C\xA1 4 octets", "\xF0\x9F\x8C\xA1 4 octets"},
      {"Temp\xE9rature", "Temp" + kFFFD + "rature"},     // Latin-1
      {"\xC3", kFFFD},                                   // tronquée en fin
      {"\xC3(", kFFFD + "("},                            // tronquée au milieu
      {"\xC0\xAF", kFFFD + kFFFD},                       // forme trop longue de « / »
      {"\xE0\x80\xAF", kFFFD + kFFFD + kFFFD},           // idem sur 3 octets
      {"\xED\xA0\x80", kFFFD + kFFFD + kFFFD},           // demi-code de substitution
      {"\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},  // au-delà de U+10FFFF
      {"\x80\xBF", kFFFD + kFFFD},                       // suites isolées
      {"\xE2\x82", kFFFD},                               // « € » tronqué : une seule suite
      {"\xF0\x9F\x8C(", kFFFD + "("},                   // 3 octets sur 4, puis un caractère
      {"\xE2\x82\xE2\x82\xAC", kFFFD + "€"},          // tronquée, puis entière
      {"\xF5\x80\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},  // tête impossible
      {std::string("a\0b", 3), std::string("a\0b", 3)},  // l'octet nul est de l'UTF-8
  };
  for (const auto& c : cas) {
    EXPECT_EQ(common::Utf8Valide(c.entree), c.sortie) << c.entree;
    EXPECT_EQ(common::EstUtf8(c.entree), c.entree == c.sortie) << c.entree;
  }
}

// Les bornes de chaque longueur : la plus petite et la plus grande forme valide, et leurs
// voisines invalides.
TEST(Utf8, BornesDesFormesValides) {
  const struct {
    const char* cas;
    std::string octets;
    bool valide;
  } cas[] = {
      {"U+007F", "\x7F", true},
      {"U+0080", "\xC2\x80", true},
      {"U+007F en 2 octets", "\xC1\xBF", false},
      {"U+07FF", "\xDF\xBF", true},
      {"U+0800", "\xE0\xA0\x80", true},
      {"U+07FF en 3 octets", "\xE0\x9F\xBF", false},
      {"U+D7FF", "\xED\x9F\xBF", true},
      {"U+D800", "\xED\xA0\x80", false},
      {"U+DFFF", "\xED\xBF\xBF", false},
      {"U+E000", "\xEE\x80\x80", true},
      {"U+FEFF (marque d'ordre)", "\xEF\xBB\xBF", true},
      {"U+FFFD lui-même", "\xEF\xBF\xBD", true},
      {"U+FFFF (non-caractère, mais de l'UTF-8)", "\xEF\xBF\xBF", true},
      {"U+10000", "\xF0\x90\x80\x80", true},
      {"U+FFFF en 4 octets", "\xF0\x8F\xBF\xBF", false},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"U+110000", "\xF4\x90\x80\x80", false},
      {"suite de trop", "\xC3\xA9\xA9", false},
      {"octet FF", "\xFF", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    EXPECT_EQ(common::EstUtf8(c.octets), c.valide);
    EXPECT_EQ(common::Utf8Valide(c.octets) == c.octets, c.valide);
    EXPECT_TRUE(common::EstUtf8(common::Utf8Valide(c.octets))) << "le remplacement est valide";
  }
}

// Une coupe recule au début d'une suite valide mais incomplète à la fin, et seulement là.
TEST(Utf8, SansSuiteCoupeeReculeAuDebutDuCaractereSepare) {
  const struct {
    std::string texte;
    std::size_t longueur;
  } cas[] = {
      {"", 0},
      {"abc", 3},
      {"a\xC3\xA9", 3},             // entière
      {"a\xC3", 1},                  // tête seule
      {"ab\xE2\x82", 2},            // 2 octets sur 3
      {"\xF0\x9F\x8C", 0},         // 3 octets sur 4
      {"a\xE0\x80", 3},             // forme trop longue : pas une coupe, gardée pour être remplacée
      {"a\xED\xA0", 3},             // début de demi-code : idem
      {"\xE9\xE9\xE9", 2},         // Latin-1 : la dernière seule peut être une tête coupée
      {"a\x80", 2},                  // suite isolée
  };
  for (const auto& c : cas) EXPECT_EQ(common::SansSuiteCoupee(c.texte), c.longueur) << c.texte;
}

}  // namespace
