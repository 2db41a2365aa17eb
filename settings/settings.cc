#include "settings/settings.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "numbers/parse_float.h"
#include "numbers/parse_integer.h"

namespace lentar::settings {
namespace {

constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kCtrlZ = 26;
constexpr std::size_t kMaxLine = 255;

// Reads the first line: it ends at an LF (so also at a CR followed by an LF), at a byte 26
// or at the end of the file; a CR on its own is dropped. Only the first 255 bytes are kept,
// and reading stops once they are there. False when a read failed.
bool ReadFirstLine(platform::FileIo& io, platform::FileIo::Handle handle, std::string& line) {
  std::array<unsigned char, 4096> buffer;
  for (;;) {
    std::size_t count = 0;
    if (io.Read(handle, buffer.data(), buffer.size(), count) != 0)
      return false;
    if (count == 0)
      return true;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t c = buffer[i];
      if (c == kLf || c == kCtrlZ)
        return true;
      if (c != kCr)
        line += static_cast<char>(c);
      if (line.size() == kMaxLine)
        return true;
    }
  }
}

// Cuts the next field off `rest` when a comma follows it. Without a comma nothing is taken
// and `rest` stays as it is, so no later field can be taken either.
bool TakeField(std::string_view& rest, std::string_view& field) {
  const auto comma = rest.find(',');
  if (comma == std::string_view::npos)
    return false;
  field = rest.substr(0, comma);
  rest.remove_prefix(comma + 1);
  return true;
}

void TakeNumber(std::string_view& rest, float& value) {
  std::string_view field;
  if (TakeField(rest, field))
    value = numbers::ToSingle(numbers::ParseFloat(field));
}

}  // namespace

JobSettings LoadSettings(const std::string& path, platform::FileIo& io) {
  JobSettings settings;
  platform::FileIo::Handle handle;
  if (io.Open(path, handle) != 0)
    return settings;
  std::string line;
  const bool read = ReadFirstLine(io, handle, line);
  io.Close(handle);  // a failure to close is of no consequence
  if (!read)
    return settings;

  std::string_view rest = line;

  TakeNumber(rest, settings.ScalePercent);
  if (settings.ScalePercent < 50 || settings.ScalePercent > 150)
    settings.ScalePercent = 98;
  TakeNumber(rest, settings.TopMargin);
  if (settings.TopMargin < 0 || settings.TopMargin > 9.9)
    settings.TopMargin = 0.42f;
  TakeNumber(rest, settings.LeftMargin);
  if (settings.LeftMargin < 0 || settings.LeftMargin > 9.9)
    settings.LeftMargin = 0;

  std::string_view field;
  if (TakeField(rest, field))
    settings.HeavyPrint = numbers::ParseInteger(field) > 0;
  settings.AskPrinter = numbers::ParseInteger(rest) > 0;
  return settings;
}

}  // namespace lentar::settings
