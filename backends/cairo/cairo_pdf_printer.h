// The printer that draws every print document as one PDF, streamed into a DocumentSink.
#pragma once

#include <cstdint>
#include <memory>

#include "backends/common/sheet_printer.h"
#include "platform/document_sink.h"
#include "platform/page_setup.h"

namespace lentar::backends::cairo {

class CairoCanvas;

// Every BeginDoc..EndDoc is one PDF whose bytes go to the sink: BeginDocument at BeginDoc,
// EndDocument at EndDoc. A failure of the sink or of the drawing is a PrinterError; the
// document is then abandoned (AbortDocument) and the printer is no longer printing. A
// document still open when the printer is destroyed is abandoned too.
class CairoPdfPrinter final : public common::SheetPrinter {
 public:
  CairoPdfPrinter(platform::PageSetup setup, std::unique_ptr<platform::DocumentSink> sink);
  ~CairoPdfPrinter() override;
  CairoPdfPrinter(const CairoPdfPrinter&) = delete;
  CairoPdfPrinter& operator=(const CairoPdfPrinter&) = delete;

  void BeginDoc() override;
  void EndDoc() override;
  // Discards the document: the sink's is abandoned.
  void AbandonDoc() override;
  void NewPage() override;
  platform::Canvas& GetCanvas() override;

 private:
  struct Document;

  // Checks the document after cairo has written; on a failure abandons it and throws.
  void Check();
  void Abandon() noexcept;

  std::unique_ptr<platform::DocumentSink> sink_;
  std::unique_ptr<CairoCanvas> canvas_;
  std::unique_ptr<Document> document_;  // while printing
};

}  // namespace lentar::backends::cairo
