#include "backends/pdf/pdf_number.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/printer.h"

namespace lentar::backends::pdf {
namespace {

constexpr std::array<double, 7> kScales = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
// The largest magnitude that a PDF reader takes as a real number is about 3.4e38; a page's
// numbers stay far below 1e12, which keeps every value in units of its last place within
// 64 bits.
constexpr double kMaxMagnitude = 1e12;

}  // namespace

void AppendInteger(std::string& out, std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

double RoundedNumber(double value, int decimals) {
  const double scale = kScales[static_cast<std::size_t>(decimals)];
  return std::nearbyint(value * scale) / scale;
}

void AppendNumber(std::string& out, double value, int decimals) {
  // As a whole number of units of the last place, so that no binary fraction shows.
  const double scale = kScales[static_cast<std::size_t>(decimals)];
  if (!std::isfinite(value) || std::abs(value) > kMaxMagnitude)
    throw platform::PrinterError("cannot write the number " + std::to_string(value) +
                                 " into a PDF");
  std::int64_t units = static_cast<std::int64_t>(std::nearbyint(value * scale));
  if (units < 0) {
    out += '-';
    units = -units;
  }
  const std::int64_t unit = static_cast<std::int64_t>(scale);
  AppendInteger(out, units / unit);
  std::int64_t fraction = units % unit;
  if (fraction == 0)
    return;
  int places = decimals;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --places;
  }
  char digits[8];
  for (int i = places - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  out += '.';
  out.append(digits, static_cast<std::size_t>(places));
}

}  // namespace lentar::backends::pdf
