#include "backends/pdf/pdf_printer.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "backends/pdf/background_deflater.h"
#include "backends/pdf/page_pipeline.h"
#include "backends/pdf/pdf_canvas.h"
#include "backends/pdf/pdf_file.h"
#include "backends/pdf/pdf_page_tree.h"
#include "backends/pdf/pdf_syntax.h"
#include "system/deflater.h"
#include "system/helper_thread.h"

namespace lentar::backends::pdf {
namespace {

// libdeflate's level: at 6 a page's content (one byte a cell) is compressed on one thread in
// less time than the next page takes to draw, 1.5 % smaller than at 4; the levels above cost
// two to eight times as much for 2 to 4 % (bench/README.md).
constexpr int kCompressionLevel = 6;
// The pages each compressing thread takes at a time, and how many may wait to be written
// (bench/README.md).
constexpr std::size_t kPagesABatch = 8;
constexpr std::size_t kMaxPagesWaiting = 4 * kPagesABatch;
// The pages drawn that may wait for their content to be written, and how many the thread
// writing them takes at a time (bench/README.md).
constexpr std::size_t kPagesDrawnWaiting = 8;
constexpr std::size_t kPagesDrawnABatch = 4;

// "D:YYYYMMDDHHMMSSZ", the present time in UTC.
std::string PdfDate() {
  namespace chrono = std::chrono;
  const auto now = chrono::floor<chrono::seconds>(chrono::system_clock::now());
  const auto day = chrono::floor<chrono::days>(now);
  const chrono::year_month_day date(day);
  const chrono::hh_mm_ss time(now - day);
  char text[32];
  std::snprintf(text, sizeof text, "D:%04d%02u%02u%02d%02d%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace

PdfThreads ThreadsForThisMachine() {
  PdfThreads threads;
  threads.pipelined = system::UsableProcessors() >= 3;
  return threads;
}

struct PdfPrinter::Compression {
  explicit Compression(std::size_t threads)
      : here(kCompressionLevel), pages(kCompressionLevel, threads, kPagesABatch, here) {}

  system::Deflater here;
  BackgroundDeflater pages;
};

struct PdfPrinter::Document {
  Document(platform::DocumentSink& sink, system::Deflater& deflater)
      : file(sink, deflater), tree(file) {}

  PdfFile file;
  PdfPageTree tree;
  std::string prologue;  // of every page
  std::string media_box;
};

PdfPrinter::PdfPrinter(platform::PageSetup setup, std::unique_ptr<platform::DocumentSink> sink,
                       PdfInformation information, const std::string& font_cache_path,
                       PdfThreads threads)
    : common::SheetPrinter(setup),
      sink_(std::move(sink)),
      information_(std::move(information)),
      canvas_(std::make_unique<PdfCanvas>(setup.dpi, font_cache_path, [this] { Abandon(); })),
      compression_(std::make_unique<Compression>(threads.compressors)),
      pipeline_(threads.pipelined
                    ? std::make_unique<PagePipeline>(kPagesDrawnWaiting, kPagesDrawnABatch)
                    : nullptr) {}

PdfPrinter::~PdfPrinter() {
  if (document_)
    Abandon();
  // The thread ends before what it writes into.
  pipeline_.reset();
}

platform::Canvas& PdfPrinter::GetCanvas() {
  return *canvas_;
}

template <typename Step>
void PdfPrinter::Guarded(Step&& step) {
  try {
    step();
  } catch (...) {
    Abandon();
    throw;
  }
}

void PdfPrinter::BeginDoc() {
  // Nothing is begun at the sink for a document that could print no text.
  document().Begin([this] {
    canvas_->RequireReportFace();
    sink_->BeginDocument();
  });
  Guarded([this] {
    document_ = std::make_unique<Document>(*sink_, compression_->here);
    const common::PaperLayout paper = Paper();
    // Printer pixels, y downwards from the printable area's top-left corner, to points
    // from the sheet's bottom-left corner.
    std::string matrix;
    const double scale = 72.0 / setup().dpi;
    PdfSyntax(matrix).Number(scale, 6).Integer(0).Integer(0).Number(-scale, 6);
    PdfSyntax(matrix).Number(paper.left, 4).Number(paper.height - paper.top, 4);
    // Nothing shows outside the printable area.
    PdfSyntax prologue(document_->prologue);
    prologue.Operator("q").Tokens(matrix).Operator("cm");
    prologue.Integer(0).Integer(0);
    prologue.Integer(common::PointsToPixels(paper.printable_width, setup().dpi));
    prologue.Integer(common::PointsToPixels(paper.printable_height, setup().dpi));
    prologue.Operator("re").Operator("W").Operator("n").NewLine();
    PdfSyntax media_box(document_->media_box);
    media_box.Name("MediaBox").BeginArray().Integer(0).Integer(0);
    media_box.Number(paper.width, 4).Number(paper.height, 4).EndArray();
    canvas_->BeginDocument(document_->file, matrix);
    canvas_->BeginPage();
  });
}

void PdfPrinter::EndPage(bool more) {
  // A document of one page starts no thread.
  if (!pipeline_ || (!more && !pipeline_->started())) {
    std::shared_ptr<PageDrawing> page = canvas_->EndPage();
    WritePage(*page);
    canvas_->Recycle(std::move(page));
    return;
  }
  pipeline_->Post([this, page = canvas_->EndPage()]() mutable {
    WritePage(*page);
    canvas_->Recycle(std::move(page));
  });
  if (!more)
    pipeline_->Finish();
}

void PdfPrinter::WritePage(PageDrawing& page) {
  compression_->pages.Submit(canvas_->WritePage(page, document_->prologue));
  WritePages(false);
  sink_->EndPage();
}

void PdfPrinter::WritePages(bool all) {
  if (all)
    compression_->pages.Flush();
  while (compression_->pages.pending() > 0 &&
         (all || compression_->pages.pending() > kMaxPagesWaiting)) {
    Document& d = *document_;
    // The page's objects are numbered as they are written, which keeps their offsets small
    // (ObjectOffsets).
    const int contents = d.file.Reserve();
    d.file.WriteCompressedStream(contents, "", compression_->pages.Take());
    const int page = d.file.Reserve();
    const int parent = d.tree.AddPage(page);
    d.file.WriteObject(page, [&](PdfSyntax& value) {
      value.BeginDictionary().Name("Type").Name("Page");
      value.Name("Parent").Reference(parent);
      value.Name("Contents").Reference(contents).EndDictionary();
    });
  }
}

void PdfPrinter::NewPage() {
  document().RequirePrinting();
  Guarded([this] {
    EndPage(true);
    canvas_->BeginPage();
  });
}

void PdfPrinter::EndDoc() {
  document().RequirePrinting();
  Guarded([this] {
    EndPage(false);
    WritePages(true);
    Document& d = *document_;
    const std::string resources = canvas_->EndDocument();
    const int root = d.tree.Finish(d.media_box + resources);
    const int catalog = d.file.Reserve();
    d.file.WriteObject(catalog, [root](PdfSyntax& value) {
      value.BeginDictionary().Name("Type").Name("Catalog");
      value.Name("Pages").Reference(root).EndDictionary();
    });
    const int info = d.file.Reserve();
    d.file.WriteObject(info, [this](PdfSyntax& value) {
      value.BeginDictionary().Name("Title").Text(information_.title);
      value.Name("Producer").Text(information_.producer);
      value.Name("CreationDate").Text(PdfDate()).EndDictionary();
    });
    d.file.Finish(catalog, info);
  });
  document_.reset();
  document().End();
  platform::DeliverDocument(*sink_);
}

void PdfPrinter::AbandonDoc() {
  document().RequirePrinting();
  Abandon();
}

void PdfPrinter::Abandon() noexcept {
  if (pipeline_)
    pipeline_->Clear();
  canvas_->Abandon();
  compression_->pages.Clear();
  document_.reset();
  document().Abandon();
  sink_->AbortDocument();
}

}  // namespace lentar::backends::pdf
