/*
 * Tries the two short names first, then a name that already ends in a unit, and only then appends
 * the size.
 */
#include "platform/paper_name.h"

#include <charconv>
#include <cmath>

namespace lentar::platform {
namespace {

constexpr double kMillimetresPerInch = 25.4;

// `value` to three decimals, in its shortest form: 8.5, 14, 148.
std::string Number(double value) {
  char buffer[32];
  // Conversion to inches can leave a tiny error, as in 215.9 / 25.4; rounding to thousandths lets
  // the shortest form come out as "8.5".
  const double rounded = std::round(value * 1000) / 1000;
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, rounded).ptr;
  return std::string(buffer, end);
}

}  // namespace

std::string PaperName(std::string_view name, double width_mm, double height_mm) {
  if (name == "iso_a4")
    return "a4";
  if (name == "na_letter")
    return "letter";
  if (name.ends_with("mm") || name.ends_with("in"))
    return std::string(name);
  const bool inches = name.starts_with("na_") || name.starts_with("oe_");
  const double scale = inches ? 1 / kMillimetresPerInch : 1;
  return std::string(name) + "_" + Number(width_mm * scale) + "x" + Number(height_mm * scale) +
         (inches ? "in" : "mm");
}

}  // namespace lentar::platform
