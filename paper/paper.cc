#include "paper/paper.h"

#include <array>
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

// A paper by the name an office gives it, and its PWG media name.
struct CommonPaper {
  std::string_view name;
  std::string_view pwg_name;
};

constexpr std::array<CommonPaper, 25> kCommonPapers{{
    {"a0", "iso_a0_841x1189mm"},
    {"a1", "iso_a1_594x841mm"},
    {"a2", "iso_a2_420x594mm"},
    {"a3", "iso_a3_297x420mm"},
    {"a4", "iso_a4_210x297mm"},
    {"a5", "iso_a5_148x210mm"},
    {"a6", "iso_a6_105x148mm"},
    {"a7", "iso_a7_74x105mm"},
    {"a8", "iso_a8_52x74mm"},
    {"a9", "iso_a9_37x52mm"},
    {"a10", "iso_a10_26x37mm"},
    {"b0", "iso_b0_1000x1414mm"},
    {"b1", "iso_b1_707x1000mm"},
    {"b2", "iso_b2_500x707mm"},
    {"b3", "iso_b3_353x500mm"},
    {"b4", "iso_b4_250x353mm"},
    {"b5", "iso_b5_176x250mm"},
    {"b6", "iso_b6_125x176mm"},
    {"b7", "iso_b7_88x125mm"},
    {"b8", "iso_b8_62x88mm"},
    {"b9", "iso_b9_44x62mm"},
    {"b10", "iso_b10_31x44mm"},
    {"letter", "na_letter_8.5x11in"},
    {"legal", "na_legal_8.5x14in"},
    {"executive", "na_executive_7.25x10.5in"},
}};

// `value` to three decimals, in its shortest form: 8.5, 14, 148.
std::string Number(double value) {
  char buffer[32];
  const double rounded = std::round(value * 1000) / 1000;
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, rounded).ptr;
  return std::string(buffer, end);
}

// `text` with its ASCII letters in lower case: PWG media names are, and offices write the
// common names either way ("A4", the name CUPS itself shows).
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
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
  const std::string lowered = Lowered(paper);
  for (const CommonPaper& common : kCommonPapers) {
    if (common.name == lowered)
      return std::string(common.pwg_name);
  }
  return std::string(paper);
}

std::optional<PaperSize> SizeOfPaper(std::string_view paper) {
  const std::string pwg_name = Lowered(PwgMediaName(paper));
  if (pwg_name == "iso_a4_210x297mm")
    return kA4;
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

std::string UnknownPaper(std::string_view paper) {
  return "unknown paper \"" + std::string(paper) +
         "\" (a paper is a0 to a10, b0 to b10, letter, legal or executive, in any case, or a PWG "
         "media name with its size, such as iso_a5_148x210mm)";
}

}  // namespace lentar::paper
