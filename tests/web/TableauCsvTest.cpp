// Cellules et nombres du tableau CSV : ce qu'un tableur français lit tel quel.
#include <gtest/gtest.h>

#include <string>

#include "tableaux/TableauCsv.h"
#include "tableaux/Voies.h"

namespace essais {
namespace {

// UTF-8 bytes of U+FFFD, expected where the input is not valid UTF-8, such as the lone byte E9
// below.
const std::string kFFFD = "\xEF\xBF\xBD";

TEST(TableauCsv, CellulesEtNombres) {
  // A semicolon or a quote makes the cell quoted, with inner quotes doubled. Each control
  // character becomes one space, so CR LF gives two and needs no quoting.
  const struct {
    std::string texte, cellule;
  } cellules[] = {
      {"EA0 Température", "EA0 Température"},
      {"EA1 a;b", "\"EA1 a;b\""},
      {"EA2 dit \"oui\"", "\"EA2 dit \"\"oui\"\"\""},
      {"EA3 deux\r\nlignes\tet\x01", "EA3 deux  lignes et "},
      {"EA4 ;\"\n", "\"EA4 ;\"\" \""},
      {"EA5 \xE9", "EA5 " + kFFFD},
  };
  for (const auto& c : cellules) EXPECT_EQ(tableaux::CelluleCsv(c.texte), c.cellule);

  const struct {
    double x;
    std::string affiche, csv;
  } nombres[] = {
      {1.5, "1.500", "1,500"},
      {-0.25, "-0.250", "-0,250"},
      {123456.789, "123456.789", "123456,789"},
      {2e36, "2.0E+0036", "2,0E+0036"},
  };
  for (const auto& n : nombres) {
    EXPECT_EQ(tableaux::TexteAffiche(n.x), n.affiche);
    // NombreCsv works on the displayed text, not the double: 1.5 gives "1.500", then "1,500".
    EXPECT_EQ(tableaux::NombreCsv(tableaux::TexteAffiche(n.x)), n.csv);
  }
  // Unlike TexteAffiche, no padding to three decimals.
  EXPECT_EQ(tableaux::TexteCourt(31), "31");
  EXPECT_EQ(tableaux::TexteCourt(2.5), "2.5");
}

}  // namespace
}  // namespace essais
