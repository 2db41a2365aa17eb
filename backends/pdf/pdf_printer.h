// The printer that writes every print document as one PDF of its own making, streamed into
// a DocumentSink.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "backends/common/sheet_printer.h"
#include "platform/document_sink.h"
#include "platform/page_setup.h"

namespace lentar::backends::pdf {

class PdfCanvas;
class PagePipeline;
struct PageDrawing;

// What the document information of every PDF says.
struct PdfInformation {
  std::string title;     // the name of what is printed (UTF-8)
  std::string producer;  // the program and its version
};

// The threads of a document besides the caller's: one that writes the pages' content while
// the next ones are drawn (or none: the caller writes it), and those that compress it. The
// PDF is the same whatever they are.
struct PdfThreads {
  bool pipelined = true;
  std::size_t compressors = 2;
};

// What serves best on the processors this process may use (bench/README.md): on two, the
// pipeline's thread would take the compressing threads' time.
PdfThreads ThreadsForThisMachine();

// Every BeginDoc..EndDoc is one PDF whose bytes go to the sink as its pages end:
// BeginDocument at BeginDoc, EndDocument at EndDoc. In between, the pages' bytes (Write,
// EndPage) may come from the pipeline's thread, never from two threads at once. BeginDoc
// fails, before the sink hears of the document, when no face can be found for the reports'
// text (platform::kReportFace). A failure of the sink, or of a character that cannot be
// printed, is a PrinterError, thrown by the call that meets it or, when a page written on the
// pipeline's thread meets it, by the next NewPage or EndDoc; the document is then abandoned
// (AbortDocument) and the printer is no longer printing. A document still open when the
// printer is destroyed is abandoned too.
// Fonts are found through fontconfig, with its answers kept in `font_cache_path` (none
// when empty). The ends of the copies and of the job are the sink's.
class PdfPrinter final : public common::SheetPrinter {
 public:
  PdfPrinter(platform::PageSetup setup, std::unique_ptr<platform::DocumentSink> sink,
             PdfInformation information, const std::string& font_cache_path,
             PdfThreads threads = ThreadsForThisMachine());
  ~PdfPrinter() override;
  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  void BeginDoc() override;
  void EndDoc() override;
  // Discards the document: the sink's is abandoned.
  void AbandonDoc() override;
  void NewPage() override;
  platform::Canvas& GetCanvas() override;
  void BeginCopy(int number, int copies) override { sink_->BeginCopy(number, copies); }
  void EndCopy() override { sink_->EndCopy(); }
  void EndJob() override { sink_->EndJob(); }
  platform::JobOutcome Outcome() const override { return sink_->Outcome(); }

 private:
  struct Compression;
  struct Document;

  // Ends the page drawn: its content is written on the pipeline's thread when `more` pages
  // follow or the thread runs already, else here.
  void EndPage(bool more);
  // Writes the content of the page drawn as `page` and hands it to be compressed, and writes
  // the pages compressed that wait too long.
  void WritePage(PageDrawing& page);
  // Writes the pages compressed, in their order, waiting for those that keep the pages
  // waiting within bounds; all of them when `all`. The pages written do not depend on how
  // fast the threads compress them, which keeps the objects' numbers and the file the same
  // for the same document.
  void WritePages(bool all);
  // Runs `step` of the open document; when it fails, abandons the document and rethrows.
  template <typename Step>
  void Guarded(Step&& step);
  void Abandon() noexcept;

  std::unique_ptr<platform::DocumentSink> sink_;
  PdfInformation information_;
  std::unique_ptr<PdfCanvas> canvas_;
  // Compress the documents' streams: the pages' on threads of their own, the others here.
  std::unique_ptr<Compression> compression_;
  // Writes the pages' content while the next ones are drawn.
  std::unique_ptr<PagePipeline> pipeline_;  // null when the caller writes them
  std::unique_ptr<Document> document_;      // while printing
};

}  // namespace lentar::backends::pdf
