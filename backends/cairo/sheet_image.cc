/*
 * Prepares a cairo image so that callers draw in printer pixels without knowing about margins or
 * scale. The whole sheet is painted white first, because the later clip would keep the margins
 * from being painted.
 */
#include "backends/cairo/sheet_image.h"

#include <cmath>
#include <string>

#include "platform/printer.h"

namespace lentar::backends::cairo {

SheetImage::SheetImage(const common::PaperLayout& paper, int dpi, double scale) {
  const auto pixels = [&](double points) {
    // Points are rounded to whole printer pixels before scaling: 595 points at 600 dpi are 4958,
    // and at scale 0.1 an image 496 wide.
    return static_cast<int>(std::ceil(common::PointsToPixels(points, dpi) * scale));
  };
  surface_ =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels(paper.width), pixels(paper.height));
  cr_ = cairo_create(surface_);
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  // Scaling comes before translating, so the margin offset is scaled too.
  cairo_scale(cr_, scale, scale);
  cairo_translate(cr_, common::PointsToPixels(paper.left, dpi),
                  common::PointsToPixels(paper.top, dpi));
  cairo_rectangle(cr_, 0, 0, common::PointsToPixels(paper.printable_width, dpi),
                  common::PointsToPixels(paper.printable_height, dpi));
  cairo_clip(cr_);
  // Cairo keeps the first error in the context and ignores later drawing, so one check covers
  // every step above. The destructor does not run when a constructor throws, hence the release
  // here.
  if (const cairo_status_t status = cairo_status(cr_); status != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    throw platform::PrinterError(std::string("cannot draw the page: ") +
                                 cairo_status_to_string(status));
  }
}

SheetImage::~SheetImage() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

}  // namespace lentar::backends::cairo
