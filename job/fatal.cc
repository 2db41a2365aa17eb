#include "job/fatal.h"

#include <cstdint>

namespace lentar::job {
namespace {

// The length of the well-formed UTF-8 character at the start of `text`, or 1 for a byte
// that does not begin one.
std::size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  std::size_t length = 1;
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
    return 1;
  }
  if (text.size() < length)
    return 1;
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80)
      return 1;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return 1;
  return length;
}

}  // namespace

std::string CutToCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < count && end < text.size(); ++n) {
    end += CharacterLength(text.substr(end));
  }
  return std::string(text.substr(0, end));
}

void FatalMessage(std::string_view text) {
  throw FatalStop(CutToCharacters(text, kMaxTextLength));
}

void FatalError(std::string_view text) {
  FatalMessage("Chyba: " + std::string(text));
}

}  // namespace lentar::job
