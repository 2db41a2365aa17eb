/*
 * Draws one page into a fresh image through the caller's canvas, which is borrowed for a single
 * begin-to-end page cycle.
 */
#include "backends/gtk/preview_page_image.h"

#include "backends/common/paper_layout.h"

namespace lentar::backends::gtk {

std::unique_ptr<cairo::SheetImage> DrawPreviewPage(platform::ReportPreview& report,
                                                   cairo::CairoCanvas& canvas,
                                                   const platform::PreviewLayout& layout,
                                                   std::size_t page, double scale) {
  const platform::PageSetup& setup = layout.sheet.setup;
  // A `page` past the layout's end throws std::out_of_range here, before the canvas is touched.
  auto image = std::make_unique<cairo::SheetImage>(
      common::LayOutPaper(setup, layout.pages.at(page).orientation), setup.dpi, scale);
  canvas.BeginPage(image->context());
  if (!report.DrawPage(page, canvas)) {
    // The page begun is closed before returning destroys the image under it.
    canvas.DiscardPage();
    return nullptr;
  }
  canvas.EndPage();
  // Cairo may defer drawing; flushing completes it before the pixels are read directly.
  cairo_surface_flush(image->surface());
  return image;
}

}  // namespace lentar::backends::gtk
