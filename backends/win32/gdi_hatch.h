// The three shades of the host's reports drawn as lines, for printer drivers whose own hatch
// brushes are too coarse to tell them apart (Wine's PostScript driver).
#pragma once

#include <windows.h>

#include "platform/printer.h"

namespace lentar::backends::win32 {

// Fills `area` (device pixels, right and bottom edges excluded) of `dc` with the hatch of
// `style` (kBDiagonal, kCross or kDiagCross) in black: the tiles of the PDF printers, 32
// pixels at 600 dpi with lines 1/8 (backward diagonal), 5/32 (cross) and 1/4 (diagonal
// cross) of a tile wide, laid from the device's origin so that neighbouring areas join
// seamlessly. `dpi` is the device's resolution. Leaves the pen, the brush and the clipping
// of `dc` as they were.
void FillHatch(HDC dc, const RECT& area, platform::BrushStyle style, int dpi);

}  // namespace lentar::backends::win32
