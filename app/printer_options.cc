/*
 * Reads the resolution, page size and paper for the printers from LENTAR_* variables and the
 * dialog's choice. Unset variables fall back to defaults, while a value that is set but does not
 * parse throws PrinterError. Numbers are range-checked while still wide, so the later casts to
 * narrower types lose nothing.
 */
#include "app/printer_options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace lentar {
namespace {

constexpr int kMaxDpi = 100000;
constexpr std::int32_t kMaxPagePixels = 100000000;

// The whole of `text` as a number from 1 to `max`, or nullopt.
std::optional<std::int64_t> ParsePositive(std::string_view text, std::int64_t max) {
  std::int64_t value = 0;
  // from_chars skips no spaces and takes no plus sign, and stops at the first character it cannot
  // use. Comparing `end` with the end of the text therefore rejects "300dpi", and an empty text
  // fails with an error code.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > max) {
    return std::nullopt;
  }
  return value;
}

std::int32_t MillimetresToPixels(double millimetres, int dpi) {
  // Rounded to the nearest pixel: 210 mm at 600 dpi is 4960.6, which gives 4961.
  return static_cast<std::int32_t>(std::nearbyint(millimetres / 25.4 * dpi));
}

// The size in points that a self-describing PWG media name ends in ("iso_a5_148x210mm",
// "na_legal_8.5x14in"), the way the printer setup dialog names a paper; nullopt for any
// other text.
std::optional<std::pair<double, double>> PwgPaperSize(std::string_view name) {
  const auto last = name.rfind('_');
  // At least two characters must follow the underscore, enough to hold the unit that is cut off
  // below.
  if (last == std::string_view::npos || name.size() < last + 3)
    return std::nullopt;
  // For "iso_a5_148x210mm" this is "148x210mm"; the unit sets the factor 72 / 25.4, and the result
  // is about 419.5 by 595.3 points.
  std::string_view size = name.substr(last + 1);
  double points_per_unit = 0;
  if (size.ends_with("mm"))
    points_per_unit = 72 / 25.4;
  else if (size.ends_with("in"))
    points_per_unit = 72;
  else
    return std::nullopt;
  size.remove_suffix(2);
  const auto x = size.find('x');
  if (x == std::string_view::npos)
    return std::nullopt;
  double width = 0;
  double height = 0;
  const auto [width_end, width_error] = std::from_chars(size.data(), size.data() + x, width);
  const auto [height_end, height_error] =
      std::from_chars(size.data() + x + 1, size.data() + size.size(), height);
  // Each number must fill its side of the "x" completely. from_chars also reads "nan" and "inf":
  // !(width > 0) catches the first, since comparisons with NaN are false, and the upper bound
  // catches the second.
  if (width_error != std::errc() || width_end != size.data() + x || height_error != std::errc() ||
      height_end != size.data() + size.size() || !(width > 0) || !(height > 0) || width > 10000 ||
      height > 10000) {
    return std::nullopt;
  }
  return std::pair(width * points_per_unit, height * points_per_unit);
}

}  // namespace

int DpiFrom(const EnvironmentLookup& lookup, int default_dpi) {
  const auto dpi = lookup("LENTAR_DPI");
  // Only an unset variable gives the default; an empty one goes on to be parsed and throws.
  if (!dpi)
    return default_dpi;
  const auto value = ParsePositive(*dpi, kMaxDpi);
  if (!value)
    throw platform::PrinterError("invalid LENTAR_DPI \"" + *dpi + "\"");
  return static_cast<int>(*value);
}

platform::TraceDevice TraceDeviceFrom(const EnvironmentLookup& lookup) {
  platform::TraceDevice device;
  device.dpi = DpiFrom(lookup, device.dpi);
  // An A4 page at the chosen resolution, so the resolution has to be settled first. LENTAR_PAGE
  // replaces both sizes and is in pixels, which do not scale with it.
  device.width = MillimetresToPixels(210, device.dpi);
  device.height = MillimetresToPixels(297, device.dpi);
  if (const auto page = lookup("LENTAR_PAGE")) {
    const std::string_view text = *page;
    const auto x = text.find('x');
    const auto width = ParsePositive(text.substr(0, x), kMaxPagePixels);
    // Without an "x" there is no height and the value is refused. In "100x200x300" the height
    // would be "200x300", which does not parse.
    const auto height = x == std::string_view::npos
                            ? std::nullopt
                            : ParsePositive(text.substr(x + 1), kMaxPagePixels);
    if (!width || !height)
      throw platform::PrinterError("invalid LENTAR_PAGE \"" + *page + "\"");
    device.width = static_cast<std::int32_t>(*width);
    device.height = static_cast<std::int32_t>(*height);
  }
  return device;
}

platform::PageSetup PageSetupFrom(const EnvironmentLookup& lookup,
                                  const platform::PrinterSelection* chosen, int default_dpi) {
  platform::PageSetup setup;
  setup.dpi = DpiFrom(lookup, default_dpi);
  // The dialog's paper goes before LENTAR_PAPER, but a dialog that names none leaves the choice to
  // the variable. The resolution above comes from the environment or the default even after a
  // dialog.
  const std::string paper = chosen != nullptr && !chosen->paper.empty()
                                ? chosen->paper
                                : lookup("LENTAR_PAPER").value_or("a4");
  if (paper == "letter") {
    setup.width_points = 612;
    setup.height_points = 792;
  } else if (const auto size = PwgPaperSize(paper)) {
    setup.width_points = size->first;
    setup.height_points = size->second;
  } else if (paper != "a4") {
    // "a4" reaches no branch and keeps the size that PageSetup starts with.
    throw platform::PrinterError("unknown paper \"" + paper + "\"");
  }
  return setup;
}

}  // namespace lentar
