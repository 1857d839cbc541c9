// Nombres des documents JSON : le réel le plus court qui se relit, null hors des réels finis.
#include <gtest/gtest.h>

#include <limits>

#include "support/LectureJson.h"
#include "common/Json.h"

namespace essais {
namespace {

TEST(NombreJson, LePlusCourtQuiSeRelitOuNull) {
  const double cas[] = {0.0, 1.5, -2.25, 0.1, 1.0 / 3, 1e20, 5e-324, 123456789.125, -0.0};
  for (const double x : cas) {
    std::string json;
    common::AjouteNombreJson(json, x);
    const std::optional<support::TJson> relu = support::LitJson(json);
    ASSERT_TRUE(relu.has_value()) << json;
    EXPECT_EQ(relu->Nombre(), x) << json;
  }
  std::string court;
  common::AjouteNombreJson(court, 0.1);
  EXPECT_EQ(court, "0.1");
  for (const double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
    std::string json;
    common::AjouteNombreJson(json, x);
    EXPECT_EQ(json, "null");
  }
}

}  // namespace
}  // namespace essais
