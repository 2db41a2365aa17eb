// The characters of the canvas's one-byte text, code page 1250, as Unicode: what the printers
// that choose their own glyphs look up in a face, and what a PDF's text extracts as.
#pragma once

#include <cstdint>

namespace lentar::backends::common {

// The Unicode character of the code page 1250 byte `code`; U+FFFD for the five unassigned.
char32_t UnicodeOfCp1250(std::uint8_t code);

}  // namespace lentar::backends::common
