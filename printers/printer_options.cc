/*
 * Turns the text of environment variables, configuration keys and the dialog's choice into the
 * resolution, page and margins a printer works with. TraceDeviceFrom and PageSetupFrom both fix
 * the resolution first through DpiFrom; the one then measures its page in pixels, the other in
 * points, 72 to the inch. A value that is present but unusable ends in a platform::PrinterError
 * and is not replaced by a default.
 */
#include "printers/printer_options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

#include "backends/trace/trace_printer.h"
#include "paper/paper.h"

namespace lentar::printers {
namespace {

// Below about 50 pixels an inch a line of text is a few pixels high (none at all below 3)
// and its characters are garbled: such a resolution prints nothing readable, and is
// refused as 0 is.
constexpr int kMinDpi = 50;
// At this resolution the A4 height is 297 / 25.4 * 100000, rounded to 1169291 pixels, which still
// fits std::int32_t.
constexpr int kMaxDpi = 100000;
constexpr std::int32_t kMaxPagePixels = 100000000;

// The whole of `text` as a number from `min` to `max`, or nullopt.
std::optional<std::int64_t> ParseWithin(std::string_view text, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit and still reports success, so the
  // test of `end` is what refuses "300dpi". An empty text fails with an error code.
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

double MillimetresToPoints(double millimetres) {
  return millimetres / 25.4 * 72;
}

std::int32_t MillimetresToPixels(double millimetres, int dpi) {
  return static_cast<std::int32_t>(std::nearbyint(millimetres / 25.4 * dpi));
}

}  // namespace

int DpiFrom(const EnvironmentLookup& lookup, int default_dpi) {
  const auto dpi = lookup("LENTAR_DPI");
  // Only an unset variable gives the default: one set empty goes on to ParseWithin and is refused.
  if (!dpi)
    return default_dpi;
  const auto value = ParseWithin(*dpi, kMinDpi, kMaxDpi);
  if (!value)
    throw platform::PrinterError("invalid LENTAR_DPI \"" + *dpi + "\"");
  return static_cast<int>(*value);
}

backends::trace::TraceDevice TraceDeviceFrom(const EnvironmentLookup& lookup) {
  backends::trace::TraceDevice device;
  device.dpi = DpiFrom(lookup, device.dpi);
  // A4 depends on the resolution just read: at 300 dpi, 210 mm is 2480.3 and becomes 2480 pixels.
  device.width = MillimetresToPixels(210, device.dpi);
  device.height = MillimetresToPixels(297, device.dpi);
  if (const auto page = lookup("LENTAR_PAGE")) {
    const std::string_view text = *page;
    const auto x = text.find('x');
    const auto width = ParseWithin(text.substr(0, x), 1, kMaxPagePixels);
    // Without an 'x' the first substr is the whole text, and x + 1 would wrap to 0 and read it
    // again as the height; the npos test makes "2480" an error instead of a square page.
    const auto height = x == std::string_view::npos
                            ? std::nullopt
                            : ParseWithin(text.substr(x + 1), 1, kMaxPagePixels);
    if (!width || !height)
      throw platform::PrinterError("invalid LENTAR_PAGE \"" + *page + "\"");
    device.width = static_cast<std::int32_t>(*width);
    device.height = static_cast<std::int32_t>(*height);
  }
  return device;
}

paper::PaperSize SizeOfNamedPaper(const config::Setting& paper) {
  const auto size = paper::SizeOfPaper(paper.value);
  if (!size)
    throw platform::PrinterError(paper.Described(paper::UnknownPaper(paper.value)));
  return *size;
}

platform::PageSetup PageSetupFrom(const PrinterSettings& settings,
                                  const platform::PrinterSelection* chosen, int default_dpi) {
  platform::PageSetup setup;
  setup.dpi = DpiFrom(settings.lookup, default_dpi);
  const config::Setting paper =
      chosen != nullptr && !chosen->paper.empty()
          ? config::Setting{chosen->paper, ""}
          : settings.Find("LENTAR_PAPER", config::kPaper).value_or(config::Setting{"a4", ""});
  const paper::PaperSize size = SizeOfNamedPaper(paper);
  setup.width_points = size.width_points;
  setup.height_points = size.height_points;
  setup.left_points = setup.top_points = setup.right_points = setup.bottom_points =
      paper::kDefaultMarginPoints;
  // Kept beyond the block below, since the error at the end blames this setting when it is present
  // and the paper otherwise.
  const auto margins = settings.configuration.Find(config::kPdfMargins);
  if (margins) {
    // The configuration's values were checked when it was read.
    const config::Margins inset = config::ParseMargins(margins->value).value();
    setup.top_points = MillimetresToPoints(inset.top);
    setup.right_points = MillimetresToPoints(inset.right);
    setup.bottom_points = MillimetresToPoints(inset.bottom);
    setup.left_points = MillimetresToPoints(inset.left);
  }
  // A paper that the margins cover whole would print nothing and count as printed.
  if (setup.left_points + setup.right_points >= setup.width_points ||
      setup.top_points + setup.bottom_points >= setup.height_points) {
    const std::string problem = "leave nothing of the paper \"" + paper.value + "\" printable";
    throw platform::PrinterError(margins ? margins->Described("the pdf-margins " + problem)
                                         : paper.Described("the default margins " + problem));
  }
  return setup;
}

}  // namespace lentar::printers
