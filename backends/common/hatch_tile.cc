#include "backends/common/hatch_tile.h"

#include <algorithm>
#include <cmath>

namespace lentar::backends::common {

HatchTile TileFor(platform::BrushStyle style, int dpi) {
  HatchTile tile;
  const double s = std::max(4.0, std::round(32.0 * dpi / 600));
  tile.size = s;
  switch (style) {
    case platform::BrushStyle::kDiagCross:
      tile.width = s / 4;
      break;
    case platform::BrushStyle::kCross:
      tile.width = s * 5 / 32;
      break;
    default:
      tile.width = s / 8;
      break;
  }
  if (style == platform::BrushStyle::kCross) {
    tile.lines.push_back({0, s / 2, s, s / 2});
    tile.lines.push_back({s / 2, 0, s / 2, s});
  }
  const bool backward =
      style == platform::BrushStyle::kBDiagonal || style == platform::BrushStyle::kDiagCross;
  const bool forward = style == platform::BrushStyle::kDiagCross;
  // Diagonals through the tile and its corners.
  for (double offset : {-s, 0.0, s}) {
    if (backward)  // rising to the right: x + y = s + offset
      tile.lines.push_back({offset - s, 2 * s, offset + 2 * s, -s});
    if (forward)  // falling to the right: x - y = offset
      tile.lines.push_back({offset - s, -s, offset + 2 * s, 2 * s});
  }
  return tile;
}

}  // namespace lentar::backends::common
