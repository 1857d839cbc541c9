// Lecture stricte d'un JSON venu d'ailleurs : ce que la grammaire permet est lu, le reste refusé
// (sans jamais épuiser la pile, quelle que soit la profondeur du texte).
#include "common/LectureJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LectureJson, LaGrammaireStricte) {
  const struct {
    std::string texte;
    bool lu;
  } cas[] = {
      {R"({"marche":12,"n":3,"ea":[1.5,-0,2e3,null],"ok":true})", true},
      {R"( [ "é\u00e9\n" , {} , [] ] )", true},
      {"-0.5e-3", true},
      {R"({"a":1,})", false},         // virgule de trop
      {R"({"a":1,"a":2})", false},    // clé en double
      {R"([01])", false},             // zéro de tête
      {R"([1.])", false},
      {R"(["a)", false},              // chaîne non finie
      {"[\"\x01\"]", false},          // caractère de commande non échappé
      {"[\"\xC3\"]", false},          // UTF-8 tronqué
      {"[\"\xED\xA0\x80\"]", false},  // demi-code écrit en UTF-8
      {"[\"\xC0\xAF\"]", false},       // forme trop longue
      {R"(["\ud800"])", false},       // demi-paire
      {R"([NaN])", false},
      {R"([1] [2])", false},          // deux documents
      {"", false},
  };
  for (const auto& c : cas) EXPECT_EQ(common::LitJson(c.texte).has_value(), c.lu) << c.texte;
}

TEST(LectureJson, LaProfondeurEstBornee) {
  const auto imbrique = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
  EXPECT_TRUE(common::LitJson(imbrique(4), 4));
  EXPECT_FALSE(common::LitJson(imbrique(5), 4));
  EXPECT_TRUE(common::LitJson(R"({"a":{"b":[1]}})", 3));
  EXPECT_FALSE(common::LitJson(R"({"a":{"b":[1]}})", 2));
  // Un million de niveaux : refusé dès la borne, sans descendre plus loin.
  EXPECT_FALSE(common::LitJson(imbrique(1'000'000)));
}

}  // namespace
