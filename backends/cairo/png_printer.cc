#include "backends/cairo/png_printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backends/cairo/cairo_canvas.h"
#include "backends/cairo/cairo_sink_stream.h"
#include "backends/files/file_names.h"
#include "backends/files/file_sink.h"

namespace lentar::backends::cairo {

struct PngPrinter::Page {
  ~Page() {
    if (cr != nullptr)
      cairo_destroy(cr);
    if (surface != nullptr)
      cairo_surface_destroy(surface);
  }

  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

PngPrinter::PngPrinter(platform::PageSetup setup, std::string directory, std::string base_name)
    : common::SheetPrinter(setup),
      directory_(std::move(directory)),
      // Cut so that the name of every page (BASE-D-P.png) fits into the directory.
      base_name_(files::StemWithin(base_name, 2 * files::kNumberRoom + std::strlen(".png"),
                                   files::NameLimitOf(directory_))),
      canvas_(std::make_unique<CairoCanvas>(setup.dpi)),
      first_pages_(directory_, [this](int n) { return PageName(n, 1); }) {}

PngPrinter::~PngPrinter() {
  canvas_->DiscardPage();
}

platform::Canvas& PngPrinter::GetCanvas() {
  return *canvas_;
}

std::string PngPrinter::PageName(int document, int page) const {
  return base_name_ + "-" + std::to_string(document) + "-" + std::to_string(page) + ".png";
}

void PngPrinter::BeginDoc() {
  document().Begin([this] { BeginFirstPage(); });
}

void PngPrinter::BeginFirstPage() {
  // Found out before the first page is drawn rather than when it is written.
  struct stat directory {};
  const int error = ::stat(directory_.c_str(), &directory) != 0 ? errno
                    : S_ISDIR(directory.st_mode)                ? 0
                                                                : ENOTDIR;
  if (error != 0)
    throw platform::PrinterError("cannot write a document into " + directory_ + ": " +
                                 std::strerror(error));
  page_number_ = 0;
  StartPage();
}

void PngPrinter::NewPage() {
  document().RequirePrinting();
  try {
    WritePage();
    StartPage();
  } catch (...) {
    document().Abandon();
    throw;
  }
}

void PngPrinter::EndDoc() {
  document().End();
  WritePage();
}

void PngPrinter::StartPage() {
  const common::PaperLayout paper = Paper();
  auto page = std::make_unique<Page>();
  page->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                             common::PointsToPixels(paper.width, setup().dpi),
                                             common::PointsToPixels(paper.height, setup().dpi));
  page->cr = cairo_create(page->surface);
  cairo_t* cr = page->cr;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_translate(cr, common::PointsToPixels(paper.left, setup().dpi),
                  common::PointsToPixels(paper.top, setup().dpi));
  cairo_rectangle(cr, 0, 0, common::PointsToPixels(paper.printable_width, setup().dpi),
                  common::PointsToPixels(paper.printable_height, setup().dpi));
  cairo_clip(cr);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    throw platform::PrinterError(std::string("cannot draw the page: ") +
                                 cairo_status_to_string(cairo_status(cr)));
  }
  ++page_number_;
  page_ = std::move(page);
  canvas_->BeginPage(cr);
}

void PngPrinter::WritePage() {
  canvas_->EndPage();
  const std::unique_ptr<Page> page = std::move(page_);
  const std::string name = PageName(document_, page_number_);
  files::FileSink later_page(directory_, [&name](int n) { return n == 1 ? name : std::string(); });
  files::FileSink& sink = page_number_ == 1 ? first_pages_ : later_page;
  sink.BeginDocument();
  CairoSinkStream stream(sink);
  const cairo_status_t status =
      cairo_surface_write_to_png_stream(page->surface, &CairoSinkStream::Write, &stream);
  stream.Flush();
  stream.Check(status);
  sink.EndDocument();
  if (page_number_ == 1)
    document_ = first_pages_.LastNumber();
}

}  // namespace lentar::backends::cairo
