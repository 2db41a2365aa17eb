#include "settings/parse_float.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace lentar::settings {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The value of a well-formed number whose digits, point and exponent are `number`.
double NumberValue(std::string_view number, bool any_digit) {
  if (!any_digit)
    return 0.0;  // a lone full stop
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    const auto e = number.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
    return tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return value;
}

}  // namespace

double ParseFloat(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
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

}  // namespace lentar::settings
