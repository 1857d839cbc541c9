// Jeton d'accès : 128 bits tirés à neuf, comparé en entier.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "web/Jeton.h"

namespace essais {
namespace {

TEST(Jeton, Fait128BitsNeufsEtSeCompareEnEntier) {
  // regex_match demands the whole string: 32 lowercase hexadecimal digits of 4 bits each make the
  // 128 bits.
  const std::regex forme("[0-9a-f]{32}");
  std::set<std::string> vus;
  for (int k = 0; k < 50; ++k) {
    const std::string jeton = web::NouveauJeton();
    EXPECT_TRUE(std::regex_match(jeton, forme)) << jeton;
    vus.insert(jeton);
  }
  // The set drops duplicates, so 50 draws leave 50 elements only if all differ.
  EXPECT_EQ(vus.size(), 50u) << "un tirage s'est répété";

  const std::string jeton = "0123456789abcdef0123456789abcdef";
  const struct {
    std::string donne;
    bool egal;
  } cas[] = {
      {jeton, true},
      {"", false},
      {jeton.substr(0, 31), false},                  // préfixe
      {jeton + "0", false},                          // plus long
      {"1123456789abcdef0123456789abcdef", false},   // premier chiffre
      {"0123456789abcdef0123456789abcdee", false},   // dernier chiffre
      {"0123456789ABCDEF0123456789ABCDEF", false},   // casse
  };
  // The near misses change a single digit at either end, or only the length or case, so a
  // comparison that stops early or folds case would fail.
  for (const auto& c : cas) EXPECT_EQ(web::JetonEgal(jeton, c.donne), c.egal) << c.donne;
}

}  // namespace
}  // namespace essais
