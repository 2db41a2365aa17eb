/*
 * Draws each page on an image of its own and writes it as a PNG file once the page is complete,
 * when the next page starts or the document ends. The document's number is settled only when its
 * first page is written through first_pages_; later pages take that number into their names.
 * StartPage and WritePage alternate, handing the image over through page_ and counting in
 * page_number_.
 */
#include "backends/cairo/png_printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backends/cairo/cairo_canvas.h"
#include "backends/cairo/cairo_sink_stream.h"
#include "backends/cairo/sheet_image.h"
#include "backends/files/file_names.h"
#include "backends/files/file_sink.h"

namespace lentar::backends::cairo {

PngPrinter::PngPrinter(platform::PageSetup setup, std::string directory,
                       const std::string& base_name)
    : common::SheetPrinter(setup),
      directory_(std::move(directory)),
      // Cut so that the name of every page (BASE-D-P.png) fits into the directory.
      base_name_(files::StemWithin(base_name, 2 * files::kNumberRoom + std::strlen(".png"),
                                   files::NameLimitOf(directory_))),
      canvas_(std::make_unique<CairoCanvas>(setup.dpi)),
      first_pages_(directory_, [this](int n) { return PageName(n, 1); }) {}

PngPrinter::~PngPrinter() {
  // The canvas borrows its context from the image in page_, so it lets go before the members are
  // destroyed.
  canvas_->DiscardPage();
}

platform::Canvas& PngPrinter::GetCanvas() {
  return *canvas_;
}

// With the base name "report", page 2 of document 3 is "report-3-2.png".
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
  // Ended before the write, so that a last page that cannot be written does not leave the document
  // open.
  document().End();
  WritePage();
}

// The page being drawn has no file yet, so the loop stops short of it: given up on page 3, pages 1
// and 2 are removed; given up on page 1, nothing is.
void PngPrinter::AbandonDoc() {
  document().Abandon();
  canvas_->DiscardPage();
  page_.reset();
  // The first page written gave the document its number.
  for (int page = 1; page < page_number_; ++page)
    ::unlink((directory_ + "/" + PageName(document_, page)).c_str());
  page_number_ = 0;
}

void PngPrinter::StartPage() {
  page_ = std::make_unique<SheetImage>(Paper(), setup().dpi);
  ++page_number_;
  canvas_->BeginPage(page_->context());
}

void PngPrinter::WritePage() {
  canvas_->EndPage();
  // Taken out of page_ so that the image is freed on leaving, even when writing throws.
  const std::unique_ptr<SheetImage> page = std::move(page_);
  // Used for later pages only: on page 1 document_ does not yet hold this document's number, and
  // first_pages_ forms the name itself.
  const std::string name = PageName(document_, page_number_);
  files::FileSink later_page(directory_, [&name](int n) { return n == 1 ? name : std::string(); });
  files::FileSink& sink = page_number_ == 1 ? first_pages_ : later_page;
  sink.BeginDocument();
  CairoSinkStream stream(sink);
  const cairo_status_t status =
      cairo_surface_write_to_png_stream(page->surface(), &CairoSinkStream::Write, &stream);
  // The last gathered bytes reach the sink here, so the check follows; EndDocument is reached only
  // when drawing and writing both succeeded.
  stream.Flush();
  stream.Check(status);
  sink.EndDocument();
  if (page_number_ == 1)
    document_ = first_pages_.LastNumber();
}

}  // namespace lentar::backends::cairo
