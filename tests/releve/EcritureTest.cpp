// Documents publiés : la description et le relevé d'un tic se relisent en JSON, valeurs
// affichées en nombres, null pour une voie non scrutée ou une valeur non finie, noms hostiles
// intacts.
#include "releve/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/HeureIso.h"
#include "support/LectureJson.h"

namespace {

using common::TGenre;
using support::LitJson;

// The text goes through LitJson, the general JSON reader of the test support, not through
// releve::LitDescription: a mistake made the same way by the project's writer and reader would
// still show here.
TEST(Messages, DescriptionDesVoies) {
  releve::TDescriptionVoies d;
  // The quotes and the line feed here, like the backslashes of the path below, are characters JSON
  // has to escape inside a string.
  d.detail = "Boîte \"A\"\n";
  d.pilote = "C:\\pilotes\\boîte.dll";
  d.voies = {{TGenre::EA, 0, "Température (°C)", "x*10"}, {TGenre::SA, 2, "Chauffe", ""}, {TGenre::SB, 7, "Relais", ""}};
  const std::string json = releve::JsonDescription(d, 12);
  // The line feed held in detail must leave as an escape sequence, so no raw one may remain
  // anywhere in the document.
  EXPECT_EQ(json.find('\n'), std::string::npos);
  const std::optional<support::TJson> lu = LitJson(json);
  ASSERT_TRUE(lu) << json;
  EXPECT_EQ((*lu)["detail"].Texte(), d.detail);
  EXPECT_EQ((*lu)["pilote"].Texte(), d.pilote);
  EXPECT_EQ((*lu)["marche"].Nombre(), 12);
  EXPECT_EQ((*lu)["voies"][0]["nom"].Texte(), "Température (°C)");
  EXPECT_EQ((*lu)["voies"][0]["formule"].Texte(), "x*10");
  EXPECT_EQ((*lu)["voies"][1]["genre"].Texte(), "SA");
  EXPECT_EQ((*lu)["voies"][1]["indice"].Nombre(), 2);
  EXPECT_EQ((*lu)["voies"][2]["genre"].Texte(), "SB");
  EXPECT_EQ((*lu)["voies"][2]["indice"].Nombre(), 7);
}

TEST(Messages, ReleveDUnTic) {
  releve::TReleve r;
  r.instant = std::chrono::system_clock::time_point(std::chrono::microseconds(1747742581200123));
  r.secondes = 12.4;
  // The value to publish comes first; 512 is the raw reading that goes with it, and it must not
  // appear in place of 1.25.
  r.NoteEA(0, 1.25, 512);
  // JSON has no notation for infinity, so channel 3 is noted here yet must be published as null,
  // just like a channel that was never noted.
  r.NoteEA(3, std::numeric_limits<double>::infinity());
  r.NoteSA(1, -7.5);
  r.NoteEB(2, 1);
  r.NoteSB(0, 0);
  const std::string json = releve::JsonReleve(r, 12, 1234);
  const std::optional<support::TJson> lu = LitJson(json);
  ASSERT_TRUE(lu) << json;
  EXPECT_EQ((*lu)["marche"].Nombre(), 12);
  EXPECT_EQ((*lu)["n"].Nombre(), 1234);
  // Comparing as a double is exact: 1747742581200123 is below 2^53, about 9.007e15, so no
  // microsecond is lost to rounding.
  EXPECT_EQ((*lu)["instant"].Nombre(), 1747742581200123.0);
  EXPECT_EQ((*lu)["heure"].Texte(), common::HeureIso(r.instant));
  EXPECT_EQ((*lu)["secondes"].Nombre(), 12.4);
  EXPECT_EQ((*lu)["ea"][0].Nombre(), 1.25) << "la valeur affichée, pas la lecture brute";
  EXPECT_TRUE((*lu)["ea"][1].Nul()) << "non scrutée";
  EXPECT_TRUE((*lu)["ea"][3].Nul()) << "non finie";
  EXPECT_EQ((*lu)["sa"][1].Nombre(), -7.5);
  EXPECT_TRUE((*lu)["sa"][0].Nul());
  EXPECT_EQ((*lu)["eb"][2].Nombre(), 1);
  EXPECT_EQ((*lu)["sb"][0].Nombre(), 0);
  EXPECT_TRUE((*lu)["sb"][7].Nul());
  // The arrays keep their full length however few channels were noted, because the position in the
  // array is the channel number: with EA 0 and 3 noted, the other six places still exist.
  EXPECT_EQ((*lu)["ea"].Tableau().size(), 8u);
  EXPECT_EQ((*lu)["sa"].Tableau().size(), 4u);
}

}  // namespace
