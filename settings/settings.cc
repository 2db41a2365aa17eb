#include "settings/settings.h"

#include <cstdint>
#include <string_view>

#include "numbers/parse_integer.h"
#include "numbers/parse_float.h"
#include "spool/short_string.h"
#include "spool/spool_file.h"

namespace lentar::settings {
namespace {

constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kCr = 13;

// Reads the first line: it ends at an LF, at a CR followed by an LF, at a byte 26 or at the
// end of the file; a CR on its own is dropped. Only the first 255 bytes are kept, and
// nothing beyond them is read. False when a read failed.
bool ReadFirstLine(spool::SpoolFile& file, spool::ShortString& line) {
  std::uint8_t c = file.ReadChar();
  while (c != spool::kCtrlZ && c != kLf && line.size() < spool::ShortString::kCapacity) {
    if (c == kCr) {
      c = file.ReadChar();
      if (c == kLf)
        break;
      continue;
    }
    line.Append(c);
    c = file.ReadChar();
  }
  return file.FetchError() == 0;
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
    value = ToSingle(ParseFloat(field));
}

}  // namespace

JobSettings LoadSettings(const std::string& path, platform::FileIo& io) {
  JobSettings settings;
  spool::SpoolFile file(io);
  if (file.Open(path) != 0)
    return settings;
  spool::ShortString line;
  const bool read = ReadFirstLine(file, line);
  file.Close();  // a failure to close is of no consequence
  if (!read)
    return settings;

  const auto bytes = line.bytes();
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());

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
    settings.HeavyPrint = ParseInteger(field) > 0;
  settings.AskPrinter = ParseInteger(rest) > 0;
  return settings;
}

}  // namespace lentar::settings
