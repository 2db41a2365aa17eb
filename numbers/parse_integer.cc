/*
 * Gathers digits in 64 bits, so that a digit can be tested against the 32-bit limit before it is
 * taken.
 */
#include "numbers/parse_integer.h"

#include <cstddef>
#include <limits>

#include "numbers/number_text.h"

namespace lentar::numbers {
namespace {

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace

std::int32_t ParseInteger(std::string_view text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::size_t i = 0;
  const std::size_t n = text.size();
  const bool negative = SkipBlanksAndSign(text, i);
  int base = 10;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A negative number may reach one further, so "-2147483648" is read whole.
  const std::int64_t limit = negative ? kMax + 1 : kMax;
  const std::size_t first_digit = i;
  std::int64_t value = 0;
  for (; i < n; ++i) {
    const int digit = DigitValue(text[i], base);
    // In "2147483648" the last digit would pass the limit, so reading stops and the result is
    // 214748364.
    if (digit < 0 || value * base + digit > limit)
      break;
    value = value * base + digit;
  }
  // A sign or prefix without digits fails this test and gives 0.
  if (i == n && i > first_digit)
    return static_cast<std::int32_t>(negative ? -value : value);
  // Stopped early: the digits read so far count, the sign does not.
  return static_cast<std::int32_t>(value > kMax ? kMax : value);
}

}  // namespace lentar::numbers
