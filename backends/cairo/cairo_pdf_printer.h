// The printer that draws every print document as one PDF, streamed into a DocumentSink.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/document_sink.h"
#include "platform/page_setup.h"
#include "platform/printer.h"

namespace lentar::platform {

class CairoCanvas;

// Every BeginDoc..EndDoc is one PDF whose bytes go to the sink: BeginDocument at BeginDoc,
// EndDocument at EndDoc. A failure of the sink or of the drawing is a PrinterError; the
// document is then abandoned (AbortDocument) and the printer is no longer printing. A
// document still open when the printer is destroyed is abandoned too.
class CairoPdfPrinter final : public Printer {
 public:
  CairoPdfPrinter(PageSetup setup, std::unique_ptr<DocumentSink> sink);
  ~CairoPdfPrinter() override;
  CairoPdfPrinter(const CairoPdfPrinter&) = delete;
  CairoPdfPrinter& operator=(const CairoPdfPrinter&) = delete;

  void BeginDoc() override;
  void EndDoc() override;
  void NewPage() override;
  bool Printing() const override { return document_ != nullptr; }
  void SetOrientation(Orientation orientation) override;
  Orientation GetOrientation() const override { return orientation_; }
  std::int32_t PageHeight() const override;
  Canvas& GetCanvas() override;

 private:
  struct Document;

  void RequirePrinting() const;
  // Checks the document after cairo has written; on a failure abandons it and throws.
  void Check();
  void Abandon() noexcept;

  PageSetup setup_;
  std::unique_ptr<DocumentSink> sink_;
  std::unique_ptr<CairoCanvas> canvas_;
  std::unique_ptr<Document> document_;
  Orientation orientation_ = Orientation::kPortrait;
};

}  // namespace lentar::platform
