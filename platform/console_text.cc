/*
 * Walks the text one UTF-8 character or stray byte at a time, copying it or putting a hexadecimal
 * escape in its place.
 */
#include "platform/console_text.h"

#include <cstdint>

#include "platform/utf8_character.h"

namespace lentar::platform {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendEscaped(std::string& out, const char* prefix, std::uint8_t value) {
  out += prefix;
  // High digit first: 0x1B gives "1b".
  out += kHexDigits[value >> 4];
  out += kHexDigits[value & 0x0F];
}

}  // namespace

std::string ConsoleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    const std::size_t length = Utf8CharacterLength(text.substr(at));
    if (byte < 0x20 || byte == 0x7F || (length == 0 && byte >= 0x80 && byte <= 0x9F)) {
      AppendEscaped(out, "\\x", byte);
      ++at;
    } else if (length == 2 && byte == 0xC2 && static_cast<std::uint8_t>(text[at + 1]) <= 0x9F) {
      AppendEscaped(out, "\\u00", static_cast<std::uint8_t>(text[at + 1]));
      at += 2;
    } else {
      // A byte with length 0 still advances by one, or the loop would never end.
      const std::size_t kept = length == 0 ? 1 : length;
      out.append(text.substr(at, kept));
      at += kept;
    }
  }
  return out;
}

std::string ConsoleLine(std::string_view line) {
  // Only one line feed is taken off; another before it comes out as \x0a.
  if (line.ends_with('\n'))
    line.remove_suffix(1);
  return ConsoleText(line) + "\n";
}

}  // namespace lentar::platform
