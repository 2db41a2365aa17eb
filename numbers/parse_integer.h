// The host's lenient text-to-integer conversion, used for the header directives and the
// switches of the settings file.
#pragma once

#include <cstdint>
#include <string_view>

namespace lentar::numbers {

// Skips leading blanks (byte 32 only), takes one optional sign, then decimal digits, or
// hexadecimal ones after "$", "x", "X", "0x" or "0X". When the digits run to the end of the
// text the result is that number with its sign. Otherwise reading stops at the first
// character that is no digit, and the result is the digits before it without the sign
// (0 when there are none). A digit that would take the number beyond the 32-bit range
// stops reading like a stray character.
std::int32_t ParseInteger(std::string_view text);

}  // namespace lentar::numbers
