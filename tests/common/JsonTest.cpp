// Textes JSON : échappés, UTF-8 invalide remplacé, relus à l'identique par un lecteur strict.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/Json.h"
#include "support/LectureJson.h"

namespace {

// The UTF-8 bytes of U+FFFD, the replacement character.
const std::string kFFFD = "\xEF\xBF\xBD";

// Each case is checked twice: the exact JSON written, then the text a reader gets back. Only the
// invalid Latin-1 byte comes back changed, which is why relu is kept apart from texte. The case
// with a NUL gives its length, 5, or the string would stop at that byte.
TEST(Json, UnTexteSeRelitALIdentique) {
  const struct {
    std::string texte, json, relu;  // relu : ce qu'un lecteur JSON en tire
  } cas[] = {
      {"Four (°C)", "\"Four (°C)\"", "Four (°C)"},
      {"a\"b", "\"a\\\"b\"", "a\"b"},
      {"c:\\pilote", "\"c:\\\\pilote\"", "c:\\pilote"},
      {"ligne\r\nsuite\ttab", "\"ligne\\r\\nsuite\\ttab\"", "ligne\r\nsuite\ttab"},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\"", "\x01\x1f\x7f"},
      {std::string("nul\0!", 5), "\"nul\\u0000!\"", std::string("nul\0!", 5)},
      {"</script>", "\"</script>\"", "</script>"},
      {"Latin\xE9", "\"Latin" + kFFFD + "\"", "Latin" + kFFFD},
  };
  for (const auto& c : cas) {
    std::string json;
    common::AjouteTexteJson(json, c.texte);
    EXPECT_EQ(json, c.json);
    const std::optional<support::TJson> relu = support::LitJson(json);
    // Stops here on unreadable JSON, as the next line dereferences relu.
    ASSERT_TRUE(relu.has_value()) << json;
    EXPECT_EQ(relu->Texte(), c.relu);
  }
}

}  // namespace
