/*
 * Builds and parses the texts by which the two ends of a hand-off find and answer each other, and
 * maps one printer setting to the other end's. The functions share no state. Parsers are strict: a
 * text that departs from the form its formatter writes mostly yields nullopt, not a partial value.
 */
#include "app/handoff_protocol.h"

#include <charconv>

namespace lentar::app {
namespace {

constexpr std::string_view kTake = "take ";
constexpr std::string_view kExit = "exit ";

bool IsToken(std::string_view text) {
  if (text.size() < 16 || text.size() > 64)
    return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

// The whole of `text` as a decimal number, nullopt where it is none.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check refuses "12x"; for a
  // 16-bit port, "70000" is out of range and fails too.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

}  // namespace

std::string FormatHandOffPoint(const HandOffPoint& point) {
  return std::to_string(point.port) + " " + point.token;
}

std::optional<HandOffPoint> ParseHandOffPoint(std::string_view text) {
  // Only the first space splits; a second one lands in the token, where IsToken refuses it.
  const auto space = text.find(' ');
  if (space == std::string_view::npos)
    return std::nullopt;
  const auto port = WholeNumber<std::uint16_t>(text.substr(0, space));
  const std::string_view token = text.substr(space + 1);
  if (!port || *port == 0 || !IsToken(token))
    return std::nullopt;
  return HandOffPoint{*port, std::string(token)};
}

std::string TakeLine(std::string_view token) {
  return std::string(kTake).append(token).append("\n");
}

std::string ExitLine(int code) {
  return std::string(kExit) + std::to_string(code) + "\n";
}

std::optional<int> ParseExitLine(std::string_view line) {
  // Removes one line end at most: "exit 3\n" leaves "3", while "exit 3\n\n" is refused.
  if (line.ends_with('\n'))
    line.remove_suffix(1);
  if (!line.starts_with(kExit))
    return std::nullopt;
  return WholeNumber<int>(line.substr(kExit.size()));
}

NativePrinter NativePrinterFor(const std::optional<std::string>& windows_printer) {
  if (!windows_printer || *windows_printer == "gdi" || *windows_printer == "gdi:")
    return {.hands_off = true, .printer = std::nullopt};
  constexpr std::string_view kGdi = "gdi:";
  // "trace:" ends here with hands_off false, as does an empty name; "gdi:Office" goes on to become
  // "cups:Office".
  if (!windows_printer->starts_with(kGdi))
    return {};
  return {.hands_off = true, .printer = "cups:" + windows_printer->substr(kGdi.size())};
}

}  // namespace lentar::app
