// The three shades of the host's reports as the PDF printers draw them, for printer drivers
// whose own hatch brushes are too coarse to tell them apart (Wine's PostScript driver).
#pragma once

#include <windows.h>

#include <vector>

#include "backends/common/page_shapes.h"
#include "platform/printer.h"

namespace lentar::backends::win32 {

// Whether the driver of `dc` takes PostScript of the program's own into its page (Wine's
// PostScript driver, which drives every printer under Wine, does).
bool TakesPostScript(HDC dc);

// Fills `areas` (device pixels, right and bottom edges excluded) of `dc`, whose driver
// TakesPostScript, with the hatch of `style` (kBDiagonal, kCross or kDiagCross) in black:
// a PostScript pattern of the PDF printers' tile at `dpi`, the device's resolution, laid
// from the device's origin so that neighbouring areas join seamlessly. The pattern and all
// the areas are a few lines of PostScript, where the driver would clip and stroke every line
// of a hatch drawn through GDI on its own. Leaves the state of `dc` as it was.
void FillHatch(HDC dc, const std::vector<common::Box>& areas, platform::BrushStyle style, int dpi);

}  // namespace lentar::backends::win32
