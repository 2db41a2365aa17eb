// Where the printable area of a page lies, for printers that render their pages themselves.
#pragma once

#include <cstdint>

#include "platform/page_setup.h"
#include "platform/printer.h"

namespace lentar::backends::common {

// A page of the given orientation, in points.
struct PaperLayout {
  double width = 0;  // the sheet as it is drawn on
  double height = 0;
  double left = 0;  // the top-left corner of the printable area
  double top = 0;
  double printable_width = 0;
  double printable_height = 0;
};

// The sheet of `setup` in `orientation`. A landscape sheet is the portrait one turned a
// quarter clockwise: its top margin is the portrait left margin, its right margin the
// portrait top margin, and so on.
PaperLayout LayOutPaper(const platform::PageSetup& setup, platform::Orientation orientation);

// The height of the printable area of `setup` in `orientation`, in printer pixels.
std::int32_t PrintableHeight(const platform::PageSetup& setup, platform::Orientation orientation);

// `points` as printer pixels at `dpi`, to the nearest pixel.
std::int32_t PointsToPixels(double points, int dpi);

}  // namespace lentar::backends::common
