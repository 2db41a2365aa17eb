// The settings file and the two lenient number conversions: any bytes give settings within
// their ranges, and numbers written by the standard library read back as themselves.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "numbers/parse_float.h"
#include "numbers/parse_integer.h"
#include "settings/settings.h"
#include "tests/support/memory_file_io.h"

namespace {

using lentar::fuzz::Require;

void CheckSettingsFile(std::string_view bytes) {
  lentar::testing::MemoryFileIo io;
  // Chunks of 1 to 5 bytes by the input's length: 7 bytes are read 3 at a time.
  io.chunk_size = 1 + bytes.size() % 5;
  io.files["/LENTAR98.INI"] = std::string(bytes);
  const lentar::settings::JobSettings settings =
      lentar::settings::LoadSettings("/LENTAR98.INI", io);
  // A NaN would fail these comparisons too.
  Require(settings.ScalePercent >= 50 && settings.ScalePercent <= 150, "scale in range");
  Require(settings.TopMargin >= 0 && settings.TopMargin <= 9.9, "top margin in range");
  Require(settings.LeftMargin >= 0 && settings.LeftMargin <= 9.9, "left margin in range");
}

void CheckNumbers(std::string_view text) {
  Require(!std::isnan(lentar::numbers::ParseFloat(text)), "ParseFloat is never NaN");
  // Arbitrary text has no expected value here; the call only has to return.
  lentar::numbers::ParseInteger(text);

  // Enough bytes for the double are enough for the integer as well, which is taken from the same
  // start.
  if (text.size() < sizeof(double))
    return;
  char digits[64];
  std::int32_t integer;
  // Copied rather than cast, as the text need not be aligned for the type.
  std::memcpy(&integer, text.data(), sizeof integer);
  auto end = std::to_chars(digits, digits + sizeof digits, integer).ptr;
  Require(lentar::numbers::ParseInteger({digits, end}) == integer,
          "ParseInteger reads back to_chars");

  double real;
  std::memcpy(&real, text.data(), sizeof real);
  // Infinities and NaN have no digits to read back, and a NaN is unequal even to itself.
  if (!std::isfinite(real))
    return;
  // Without a precision to_chars writes the shortest digits that identify the double, so exact
  // equality can be asked for.
  end = std::to_chars(digits, digits + sizeof digits, real).ptr;
  Require(lentar::numbers::ParseFloat({digits, end}) == real, "ParseFloat reads back to_chars");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckSettingsFile(bytes);
  CheckNumbers(bytes);
  return 0;
}
