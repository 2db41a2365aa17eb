/*
 * Reduces both ways of naming a font to one comparable request in pixels.
 */
#include "backends/common/font_request.h"

#include <cstdlib>
#include <cstring>

namespace lentar::backends::common {

FontRequest RequestOf(const platform::LogFont& font) {
  const std::array<char, 32>& name = font.lfFaceName;
  // The name may fill all 32 characters without a terminating zero, so the length is bounded.
  return {{std::string(name.data(), strnlen(name.data(), name.size())), font.lfWeight,
           font.lfItalic != 0},
          static_cast<double>(std::abs(font.lfHeight)),
          static_cast<double>(std::abs(font.lfWidth)),
          font.lfUnderline != 0};
}

FontRequest RequestOf(std::string_view face, int points, int dpi) {
  // The double factor keeps fractions: 10 points at 300 dpi give 41.67, not 41.
  return {{std::string(face), 400, false}, points * double{1.0} * dpi / 72, 0.0, false};
}

}  // namespace lentar::backends::common
