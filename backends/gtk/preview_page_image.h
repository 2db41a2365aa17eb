// A page of the preview drawn as an image, by the drawing of the PNG printer: at scale 1 it
// is pixel for pixel the image that the PNG printer makes of the page at the sheet's
// resolution.
#pragma once

#include <cstddef>
#include <memory>

#include "backends/cairo/cairo_canvas.h"
#include "backends/cairo/sheet_image.h"
#include "platform/report_preview.h"

namespace lentar::backends::gtk {

// The page `page` of `layout`, drawn by `report` on `canvas` (the canvas that the layout
// measured with) on the sheet of the page's orientation, `scale` times the printer's pixels.
// Null when the report cannot draw it (the report keeps why). Throws platform::PrinterError
// when cairo cannot make the image.
std::unique_ptr<cairo::SheetImage> DrawPreviewPage(platform::ReportPreview& report,
                                                   cairo::CairoCanvas& canvas,
                                                   const platform::PreviewLayout& layout,
                                                   std::size_t page, double scale);

}  // namespace lentar::backends::gtk
