// A page of a sheet printer drawn as an image: the sheet white, the printer's pixels from the
// top-left corner of the printable area, nothing drawn outside that area. The PNG printer
// draws its pages so, and the preview its pages, at any scale.
#pragma once

#include <cairo.h>

#include "backends/common/paper_layout.h"

namespace lentar::backends::cairo {

class SheetImage {
 public:
  // The sheet `paper` at `dpi` printer pixels per inch, drawn `scale` times as large: an
  // image of the sheet's pixels times `scale`, rounded up. Throws platform::PrinterError when
  // cairo cannot make it.
  SheetImage(const common::PaperLayout& paper, int dpi, double scale = 1);
  ~SheetImage();
  SheetImage(const SheetImage&) = delete;
  SheetImage& operator=(const SheetImage&) = delete;

  cairo_surface_t* surface() const { return surface_; }
  // The context to draw the page with, in printer pixels.
  cairo_t* context() const { return cr_; }

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace lentar::backends::cairo
