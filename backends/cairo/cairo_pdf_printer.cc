/*
 * Draws each print document as one PDF: the canvas gathers a page, cairo turns it into PDF bytes,
 * and a CairoSinkStream carries these into the sink. BeginDoc opens the sink's document before the
 * surface that writes to it; NewPage and EndDoc empty the canvas onto the current page before
 * closing it. Failures of cairo or the stream surface in Check, which abandons the document and
 * rethrows.
 */
#include "backends/cairo/cairo_pdf_printer.h"

#include <cairo-pdf.h>

#include "backends/cairo/cairo_canvas.h"
#include "backends/cairo/cairo_sink_stream.h"

namespace lentar::backends::cairo {

struct CairoPdfPrinter::Document {
  explicit Document(platform::DocumentSink& sink) : stream(sink) {}
  ~Document() {
    if (cr != nullptr)
      cairo_destroy(cr);
    if (surface != nullptr)
      cairo_surface_destroy(surface);
  }

  CairoSinkStream stream;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

CairoPdfPrinter::CairoPdfPrinter(platform::PageSetup setup,
                                 std::unique_ptr<platform::DocumentSink> sink)
    : common::SheetPrinter(setup),
      sink_(std::move(sink)),
      canvas_(std::make_unique<CairoCanvas>(setup.dpi)) {}

CairoPdfPrinter::~CairoPdfPrinter() {
  if (document_)
    Abandon();
}

platform::Canvas& CairoPdfPrinter::GetCanvas() {
  return *canvas_;
}

void CairoPdfPrinter::BeginDoc() {
  document().Begin([this] { sink_->BeginDocument(); });
  document_ = std::make_unique<Document>(*sink_);
  const common::PaperLayout paper = Paper();
  document_->surface = cairo_pdf_surface_create_for_stream(
      &CairoSinkStream::Write, &document_->stream, paper.width, paper.height);
  document_->cr = cairo_create(document_->surface);
  cairo_t* cr = document_->cr;
  // User units are printer pixels with the origin at the printable area's top-left
  // corner; nothing shows outside that area.
  cairo_translate(cr, paper.left, paper.top);
  // The surface is measured in points, so at 600 dpi the scale is 72 / 600 = 0.12 and 600 pixels
  // make one inch. The translation precedes it because the paper's margins are in points too.
  cairo_scale(cr, 72.0 / setup().dpi, 72.0 / setup().dpi);
  cairo_rectangle(cr, 0, 0, common::PointsToPixels(paper.printable_width, setup().dpi),
                  common::PointsToPixels(paper.printable_height, setup().dpi));
  cairo_clip(cr);
  Check();
  canvas_->BeginPage(cr);
}

void CairoPdfPrinter::NewPage() {
  document().RequirePrinting();
  canvas_->EndPage();
  cairo_show_page(document_->cr);
  Check();
  canvas_->BeginPage(document_->cr);
}

void CairoPdfPrinter::EndDoc() {
  document().RequirePrinting();
  canvas_->EndPage();
  // With cr null, Check looks at the surface alone. Finishing writes the end of the PDF, and Flush
  // hands on the last gathered bytes, so Check must follow both.
  cairo_destroy(document_->cr);
  document_->cr = nullptr;
  cairo_surface_finish(document_->surface);
  document_->stream.Flush();
  Check();
  // Dropped before delivery: if delivering throws, the destructor finds no open document to
  // abandon.
  document_.reset();
  document().End();
  platform::DeliverDocument(*sink_);
}

void CairoPdfPrinter::Check() {
  cairo_status_t status = cairo_surface_status(document_->surface);
  if (status == CAIRO_STATUS_SUCCESS && document_->cr != nullptr)
    status = cairo_status(document_->cr);
  try {
    document_->stream.Check(status);
  } catch (const platform::PrinterError&) {
    Abandon();
    throw;
  }
}

void CairoPdfPrinter::AbandonDoc() {
  document().RequirePrinting();
  Abandon();
}

void CairoPdfPrinter::Abandon() noexcept {
  canvas_->DiscardPage();
  // Must precede the reset: destroying an unfinished surface makes cairo finish it and write
  // through the stream once more.
  document_->stream.Discard();
  document_.reset();
  document().Abandon();
  sink_->AbortDocument();
}

}  // namespace lentar::backends::cairo
