// The look of the hatched brushes, for the printers that draw their own: a square tile
// repeated over what is filled.
#pragma once

#include <vector>

#include "platform/printer.h"

namespace lentar::backends::common {

// A line of a tile, from (x1, y1) to (x2, y2) in pixels from the tile's top-left corner.
// Lines run past the tile, which cuts them, so that the tiles join seamlessly.
struct TileLine {
  double x1, y1, x2, y2;
};

struct HatchTile {
  double size = 0;   // pixels, square
  double width = 0;  // of its lines, in pixels
  std::vector<TileLine> lines;
};

// The tile of a hatch brush at `dpi`: its size and the width of its lines grow with the
// resolution. The three shades of the host's reports are filled with the backward diagonal,
// the cross and the diagonal cross, and those widths make them light, medium and dark.
HatchTile TileFor(platform::BrushStyle style, int dpi);

}  // namespace lentar::backends::common
