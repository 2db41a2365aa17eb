#include "numbers/parse_float.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

#include "numbers/number_text.h"

namespace lentar::numbers {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether a well-formed number beyond the range of a double is too large rather than too
// small: its first significant digit stands before the decimal point once the exponent has
// moved the point.
bool TooLarge(std::string_view number) {
  constexpr std::int64_t kFar = 1'000'000'000;  // farther than any double can reach
  std::int64_t lead = 0;  // places of the first significant digit before the point
  bool significant = false;
  bool after_point = false;
  std::size_t i = 0;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    const char c = number[i];
    if (c == '.') {
      after_point = true;
    } else if (!after_point) {
      significant = significant || c != '0';
      lead += significant ? 1 : 0;
    } else if (!significant) {
      significant = c != '0';
      lead -= significant ? 0 : 1;
    }
  }
  std::int64_t exponent = 0;
  const bool negative_exponent = i + 1 < number.size() && number[i + 1] == '-';
  for (++i; i < number.size(); ++i) {
    if (IsDigit(number[i]))
      exponent = std::min(exponent * 10 + (number[i] - '0'), kFar);
  }
  return lead + (negative_exponent ? -exponent : exponent) > 0;
}

// The value of a well-formed number whose digits, point and exponent are `number`.
double NumberValue(std::string_view number, bool any_digit) {
  if (!any_digit)
    return 0.0;  // a lone full stop
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range)
    return TooLarge(number) ? std::numeric_limits<double>::infinity() : 0.0;
  return value;
}

}  // namespace

double ParseFloat(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  const bool negative = SkipBlanksAndSign(text, i);
  const std::size_t start = i;
  double digits = 0.0;  // every digit read so far, as one whole number
  bool any_mantissa_digit = false;
  auto take_digits = [&] {
    for (; i < n && IsDigit(text[i]); ++i)
      digits = digits * 10 + (text[i] - '0');
  };
  take_digits();
  any_mantissa_digit = i > start;
  if (i < n && text[i] == '.') {
    const std::size_t after_point = ++i;
    take_digits();
    any_mantissa_digit = any_mantissa_digit || i > after_point;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-'))
      ++j;
    if (j >= n || !IsDigit(text[j]))
      return digits;  // an exponent without digits
    i = j;
    take_digits();
  }
  if (i < n)
    return digits;
  const double value = NumberValue(text.substr(start), any_mantissa_digit);
  return negative ? -value : value;
}

float ToSingle(double value) {
  // Converting a double beyond the float range is undefined in C++; the host's conversion
  // gives an infinity, which every range test then replaces.
  if (std::fabs(value) > std::numeric_limits<float>::max()) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return value > 0 ? kInfinity : -kInfinity;
  }
  return static_cast<float>(value);
}

}  // namespace lentar::numbers
