// Blank cells inside a glyph run, for the printers that draw text as runs of glyphs.
#pragma once

#include <cmath>

namespace lentar::backends::common {

// The most blank cells filled between two characters of a run.
inline constexpr int kMaxBlankCells = 255;

// The host's blanks between two characters of a run are not drawn; a blank glyph in each of
// their cells keeps the run one string of evenly advancing glyphs, which is shorter than a
// position adjustment per gap and keeps the blanks in the text. The number of blank cells
// between a character at `from` and the next at `to` in cells of `pitch` pixels; 0 when the
// gap is no whole number of cells (within a tenth of a cell) or has more than
// kMaxBlankCells. The blanks lie at from + k * (to - from) / (cells + 1), k = 1..cells.
inline int BlankCellsBetween(double from, double to, double pitch) {
  // Also the quick answer for neighbouring cells, the most frequent.
  if (!(pitch > 0) || to - from < 1.5 * pitch)
    return 0;
  const double cells = std::nearbyint((to - from) / pitch);
  if (cells < 2 || cells > kMaxBlankCells + 1)
    return 0;
  if (std::abs((to - from) / cells - pitch) > pitch / 10)
    return 0;
  return static_cast<int>(cells) - 1;
}

}  // namespace lentar::backends::common
