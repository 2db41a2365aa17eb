#include "numbers/parse_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace lentar::settings {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(ParseFloat, FollowsTheHostsLenientRules) {
  struct Case {
    std::string_view text;
    double expected;
  };
  const std::string long_zeros(400, '0');
  const std::string tiny_without_exponent = "0." + long_zeros + "1";
  const std::string huge_without_exponent = "1" + long_zeros;
  const std::string huge_with_negative_exponent = "1" + long_zeros + "e-5";
  const std::string tiny_with_positive_exponent = "0." + long_zeros + "1e5";
  const Case cases[] = {
      // An empty text, blanks only, or a sign alone.
      {"", 0},
      {"   ", 0},
      {"+", 0},
      {"-", 0},
      // Well-formed numbers running to the end of the text keep their value and sign.
      {"100", 100},
      {"  100", 100},
      {"+2.5", 2.5},
      {"-3", -3},
      {"-0.25", -0.25},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"-.5", -0.5},
      {"0.1", 0.1},
      {"1e2", 100},
      {"1E+2", 100},
      {"2.5e-1", 0.25},
      {"5.e1", 50},
      {".5E1", 5},
      {"150.000001", 150.000001},
      // Beyond the range of a double: an infinity when too large, 0 when too small.
      {"1e999999", kInfinity},
      {"-1e400", -kInfinity},
      {"1e-400", 0},
      {"1e99999999999999999999", kInfinity},
      {huge_without_exponent, kInfinity},
      {tiny_without_exponent, 0},
      {huge_with_negative_exponent, kInfinity},
      {tiny_with_positive_exponent, 0},
      // Any other character ends the reading: the digits so far, as one whole number.
      {"0.5 ", 5},
      {"1.25x", 125},
      {"12a", 12},
      {"-3 ", 3},
      {"100 ", 100},
      {"1.2.3", 12},
      {"1,5", 1},
      {"1e5x", 15},
      {"2.5e-1 ", 251},
      {"1e", 1},
      {"1.5E", 15},
      {"1e+", 1},
      {"1e-x", 1},
      {"- 5", 0},
      {"\t100", 0},
      {"\xEF\xBB\xBF"
       "100",
       0},
      {"x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + std::string(c.text.substr(0, 12)) + "\" of " +
                 std::to_string(c.text.size()) + " bytes");
    EXPECT_EQ(numbers::ParseFloat(c.text), c.expected);
  }
}

TEST(ToSingle, RoundsToTheNearestFloat) {
  struct Case {
    double value;
    float expected;
  };
  constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {97, 97.0f},
      {150.000001, 150.0f},
      {150.00001, 150.00001f},
      {9.9, 9.9f},
      {0.42, 0.42f},
      {-1, -1.0f},
      {1e300, kFloatInfinity},
      {-1e300, -kFloatInfinity},
      {kInfinity, kFloatInfinity},
      {1e-300, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(numbers::ToSingle(c.value), c.expected);
  }
  // The stored values that decide the range tests of the settings.
  EXPECT_GT(numbers::ToSingle(150.00001), 150.0f);
  EXPECT_LT(numbers::ToSingle(9.9), 9.9);
}

}  // namespace
}  // namespace lentar::settings
