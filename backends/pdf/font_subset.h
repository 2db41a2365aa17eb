// The glyphs that a document used, cut out of their face with HarfBuzz's subsetter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lentar::backends::pdf {

// The TrueType font of the face `index` of the font file `data` with only `glyphs` (and the
// missing glyph), each keeping its number, without hinting or layout tables; `characters`
// are the Unicode characters that the glyphs print, for its character map. Empty when it
// cannot be made (HarfBuzz missing too).
std::string SubsetFace(std::string_view data, int index, const std::vector<std::uint16_t>& glyphs,
                       const std::vector<char32_t>& characters);

}  // namespace lentar::backends::pdf
