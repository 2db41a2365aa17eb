/*
 * Derives the paper, its margins and its printable area for an orientation, and converts points to
 * printer pixels.
 */
#include "platform/paper_layout.h"

#include <cmath>

namespace lentar::platform {

PaperLayout LayOutPaper(const PageSetup& setup, Orientation orientation) {
  PaperLayout paper;
  if (orientation == Orientation::kLandscape) {
    paper.width = setup.height_points;
    paper.height = setup.width_points;
    // The sheet turns a quarter clockwise: its bottom edge becomes the left one and its left edge
    // the top one.
    paper.left = setup.bottom_points;
    paper.top = setup.left_points;
    paper.printable_width = paper.width - setup.bottom_points - setup.top_points;
    paper.printable_height = paper.height - setup.left_points - setup.right_points;
  } else {
    paper.width = setup.width_points;
    paper.height = setup.height_points;
    paper.left = setup.left_points;
    paper.top = setup.top_points;
    paper.printable_width = paper.width - setup.left_points - setup.right_points;
    paper.printable_height = paper.height - setup.top_points - setup.bottom_points;
  }
  return paper;
}

std::int32_t PointsToPixels(double points, int dpi) {
  // A4's width at 600 dpi is 595.2756 * 600 / 72 = 4960.63, which rounds to 4961.
  return static_cast<std::int32_t>(std::nearbyint(points * dpi / 72));
}

}  // namespace lentar::platform
