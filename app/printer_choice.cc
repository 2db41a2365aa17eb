#include "app/printer_choice.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/trace_printer.h"
#ifdef _WIN32
#include "platform/gdi_printer.h"
#endif

namespace lentar {
namespace {

#ifdef _WIN32
constexpr char kDefaultPrinter[] = "gdi";  // the system's default printer
#else
constexpr char kDefaultPrinter[] = "trace:-";
#endif

constexpr int kMaxDpi = 100000;
constexpr std::int32_t kMaxPagePixels = 100000000;

// The whole of `text` as a number from 1 to `max`, or nullopt.
std::optional<std::int64_t> ParsePositive(std::string_view text, std::int64_t max) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > max) {
    return std::nullopt;
  }
  return value;
}

std::int32_t MillimetresToPixels(double millimetres, int dpi) {
  return static_cast<std::int32_t>(std::nearbyint(millimetres / 25.4 * dpi));
}

platform::TraceDevice TraceDeviceFrom(const EnvironmentLookup& lookup) {
  platform::TraceDevice device;
  if (const auto dpi = lookup("LENTAR_DPI")) {
    const auto value = ParsePositive(*dpi, kMaxDpi);
    if (!value)
      throw platform::PrinterError("invalid LENTAR_DPI \"" + *dpi + "\"");
    device.dpi = static_cast<int>(*value);
  }
  device.width = MillimetresToPixels(210, device.dpi);
  device.height = MillimetresToPixels(297, device.dpi);
  if (const auto page = lookup("LENTAR_PAGE")) {
    const std::string_view text = *page;
    const auto x = text.find('x');
    const auto width = ParsePositive(text.substr(0, x), kMaxPagePixels);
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

}  // namespace

std::unique_ptr<platform::Printer> ChoosePrinter(const EnvironmentLookup& lookup,
                                                 const std::string& /*spool_path*/,
                                                 const platform::PrinterSelection* chosen) {
  const std::string choice =
      chosen != nullptr ? chosen->printer : lookup("LENTAR_PRINTER").value_or(kDefaultPrinter);
  const auto colon = choice.find(':');
  const std::string_view kind = std::string_view(choice).substr(0, colon);
  const std::string target = colon == std::string::npos ? "" : choice.substr(colon + 1);
  std::unique_ptr<platform::Printer> printer;
  if (kind == "trace" && !target.empty()) {
    printer = std::make_unique<platform::TracePrinter>(target, TraceDeviceFrom(lookup));
#ifdef _WIN32
  } else if (kind == "gdi") {
    printer = platform::MakeGdiPrinter(
        target, chosen != nullptr ? chosen->device_mode : std::vector<std::uint8_t>());
#endif
  } else {
    throw platform::PrinterError("unknown printer \"" + choice + "\"");
  }
  if (chosen != nullptr)
    printer->SetOrientation(chosen->orientation);
  return printer;
}

}  // namespace lentar
