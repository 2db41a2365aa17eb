/*
 * Derives the sheet and its printable area from the page setup, in points; only the pixel helpers
 * round.
 */
#include "backends/common/paper_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lentar::backends::common {

PaperLayout LayOutPaper(const platform::PageSetup& setup, platform::Orientation orientation) {
  // The margins from the left side clockwise; turning the sheet moves each to the next side.
  std::array<double, 4> margins{setup.left_points, setup.top_points, setup.right_points,
                                setup.bottom_points};
  double width = setup.width_points;
  double height = setup.height_points;
  if (orientation == platform::Orientation::kLandscape) {
    // Rotating through reverse iterators moves each margin one place on and the last to the front:
    // left, top, right, bottom of 10, 20, 30, 40 become 40, 10, 20, 30.
    std::rotate(margins.rbegin(), margins.rbegin() + 1, margins.rend());
    std::swap(width, height);
  }
  const auto [left, top, right, bottom] = margins;
  return {width, height, left, top, width - left - right, height - top - bottom};
}

std::int32_t PrintableHeight(const platform::PageSetup& setup, platform::Orientation orientation) {
  return PointsToPixels(LayOutPaper(setup, orientation).printable_height, setup.dpi);
}

std::int32_t PointsToPixels(double points, int dpi) {
  // In the default rounding mode halves go to the even pixel: 3 points at 300 dpi are 12.5, giving
  // 12.
  return static_cast<std::int32_t>(std::nearbyint(points * dpi / 72));
}

}  // namespace lentar::backends::common
