// The characters of a UTF-8 text, which the agent's messages, its console and the archive's
// names cut and escape without splitting one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lentar::platform {

// The length of the well-formed UTF-8 character at the start of `text` (1 to 4 bytes); 0
// where none begins there: an empty text, a byte that begins no character, a sequence cut
// short, an overlong form, a surrogate or a code above U+10FFFF.
inline std::size_t Utf8CharacterLength(std::string_view text) {
  if (text.empty())
    return 0;
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80)
    return 1;
  std::size_t length = 0;
  std::uint32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length)
    return 0;
  std::uint32_t code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80)
      return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}

}  // namespace lentar::platform
