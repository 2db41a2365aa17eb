/*
 * Turns text into one PDF string token: a scan of the bytes chooses between copying them as they
 * stand and decoding them to code points, which PdfSyntax then writes as UTF-16BE digits.
 */
#include "backends/pdf/pdf_text_string.h"

#include <cstdint>
#include <vector>

#include "backends/pdf/pdf_syntax.h"

namespace lentar::backends::pdf {
namespace {

// The characters of `text` read as UTF-8, a byte of no valid sequence as itself. Each rule of
// a valid sequence is a branch of its own.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
std::vector<char32_t> Characters(std::string_view text) {
  std::vector<char32_t> characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = byte < 0x80         ? 1
                               : (byte >> 5) == 6  ? 2
                               : (byte >> 4) == 14 ? 3
                               : (byte >> 3) == 30 ? 4
                                                   : 0;
    char32_t c = length == 1   ? byte
                 : length == 2 ? byte & 0x1F
                 : length == 3 ? byte & 0x0F
                               : byte & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = c << 6 | (next & 0x3F);
    }
    // Indexed by length, this refuses overlong forms: C0 80 gives c = 0, below 0x80, so its bytes
    // come out as U+00C0 and U+0080.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
      valid = false;
    if (!valid) {
      // Only one byte is passed over, so a valid sequence that starts at the next byte is still
      // read.
      characters.push_back(byte);
      ++i;
    } else {
      characters.push_back(c);
      i += length;
    }
  }
  return characters;
}

}  // namespace

std::string PdfTextString(std::string_view text) {
  bool plain = true;
  // Parentheses and the backslash would need escapes in a literal string, so they lead to the
  // hexadecimal form too.
  for (const char c : text)
    plain = plain && c >= ' ' && c <= '~' && c != '(' && c != ')' && c != '\\';
  std::string out;
  if (plain) {
    out += '(';
    out += text;
    out += ')';
    return out;
  }
  PdfSyntax hex(out);
  hex.BeginHexString().HexBytes(0xFEFF, 2);  // the byte order mark
  for (const char32_t c : Characters(text)) {
    if (c >= 0x10000) {
      // A surrogate pair: U+1F600 gives v = 0xF600, written as D83D DE00.
      const char32_t v = c - 0x10000;
      hex.HexBytes(0xD800 + (v >> 10), 2).HexBytes(0xDC00 + (v & 0x3FF), 2);
    } else {
      hex.HexBytes(c, 2);
    }
  }
  hex.EndHexString();
  return out;
}

}  // namespace lentar::backends::pdf
