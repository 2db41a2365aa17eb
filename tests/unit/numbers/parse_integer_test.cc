#include "numbers/parse_integer.h"

#include <gtest/gtest.h>

#include <string>

namespace lentar {
namespace {

TEST(ParseInteger, ReadsTheHostsLenientNumbers) {
  struct Case {
    std::string text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"", 0},
      {"   ", 0},
      {"3", 3},
      {"  42", 42},
      {"007", 7},
      {"+5", 5},
      {"-5", -5},
      {" -12", -12},
      {"+", 0},
      {"-", 0},
      // Hexadecimal after "$", "x", "X", "0x" or "0X", with digits of either case.
      {"$A", 10},
      {"$a", 10},
      {"$1f", 31},
      {"-$10", -16},
      {"x1F", 31},
      {"X1f", 31},
      {"0x1F", 31},
      {"0X10", 16},
      {"-0x10", -16},
      {"$", 0},
      {"0x", 0},
      {"0", 0},
      {"$G", 0},
      {"1F", 1},
      // A stray character stops the number, which then loses its sign.
      {"-2 ", 2},
      {"3 kopie", 3},
      {"-3 kopie", 3},
      {"12a", 12},
      {"1.5", 1},
      {"-$A ", 10},
      {"--2", 0},
      {"+-2", 0},
      {" - 2", 0},
      {"\t5", 0},
      {"5\t", 5},
      {"a5", 0},
      // The 32-bit range; a digit beyond it stops the number like a stray character.
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 214748364},
      {"-2147483649", 214748364},
      {"99999999999", 999999999},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", 0x8000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(numbers::ParseInteger(c.text), c.value);
  }
}

}  // namespace
}  // namespace lentar
