// The paper and resolution of a printer that renders its documents itself.
#pragma once

#include "paper/paper.h"

namespace lentar::platform {

// Sizes in PostScript points (1/72 inch), for portrait; a landscape document swaps width
// and height, and its margins turn with the paper.
struct PageSetup {
  int dpi = 600;  // printer pixels per inch, the same horizontally and vertically
  double width_points = paper::kA4.width_points;
  double height_points = paper::kA4.height_points;
  // The unprintable margins around the printable area, whose top-left corner is the origin
  // of the printer's coordinates.
  double left_points = 0;
  double top_points = 0;
  double right_points = 0;
  double bottom_points = 0;
};

}  // namespace lentar::platform
