#include "paper/paper.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace lentar::paper {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72;
// PDF readers take no page with a side longer than 200 inches (14 400 points), and a page
// whose text is laid out to such a length costs the PDF printer memory by its size.
constexpr double kMaxSideInches = 200;

// `value` to three decimals, in its shortest form: 8.5, 14, 148.
std::string Number(double value) {
  char buffer[32];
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

std::string PwgMediaName(std::string_view paper) {
  if (paper == "a4")
    return "iso_a4_210x297mm";
  if (paper == "letter")
    return "na_letter_8.5x11in";
  return std::string(paper);
}

std::optional<PaperSize> SizeOfPaper(std::string_view paper) {
  if (paper == "a4")
    return kA4;
  const std::string pwg_name = PwgMediaName(paper);
  std::string_view name = pwg_name;
  const auto last = name.rfind('_');
  if (last == std::string_view::npos || name.size() < last + 3)
    return std::nullopt;
  std::string_view size = name.substr(last + 1);
  double points_per_unit = 0;
  double max_side = 0;  // in the unit of the name
  if (size.ends_with("mm")) {
    points_per_unit = kPointsPerInch / kMillimetresPerInch;
    max_side = kMaxSideInches * kMillimetresPerInch;
  } else if (size.ends_with("in")) {
    points_per_unit = kPointsPerInch;
    max_side = kMaxSideInches;
  } else {
    return std::nullopt;
  }
  size.remove_suffix(2);
  const auto x = size.find('x');
  if (x == std::string_view::npos)
    return std::nullopt;
  double width = 0;
  double height = 0;
  const auto [width_end, width_error] = std::from_chars(size.data(), size.data() + x, width);
  const auto [height_end, height_error] =
      std::from_chars(size.data() + x + 1, size.data() + size.size(), height);
  if (width_error != std::errc() || width_end != size.data() + x || height_error != std::errc() ||
      height_end != size.data() + size.size() || !(width > 0) || !(height > 0) ||
      width > max_side || height > max_side) {
    return std::nullopt;
  }
  return PaperSize{width * points_per_unit, height * points_per_unit};
}

}  // namespace lentar::paper
