// A printer that prints everything on two printers: the one the job prints on, and another
// that keeps a copy of it (a PDF in the archive) for printers whose output is not a PDF.
#pragma once

#include <memory>

#include "platform/forwarding_canvas.h"
#include "platform/forwarding_printer.h"
#include "platform/printer.h"

namespace lentar::printers {

// Every operation goes to the copy and then to the printer; what the job asks (printing,
// the page height, text widths) the printer answers. A document begins on the copy first,
// so that a copy that cannot be kept stops the document before anything is printed; it ends
// on the printer first, and on the copy only once the printer has accepted it. A failure of
// either is a PrinterError that stops the job; a copy still open when the printer is
// destroyed, that of a document the printer failed on, is abandoned and not kept. A
// document that the job ends after a failure of the copy is ended on the printer only.
class CopyingPrinter final : public platform::ForwardingPrinter {
 public:
  CopyingPrinter(std::unique_ptr<platform::Printer> printer,
                 std::unique_ptr<platform::Printer> copy);

  void BeginDoc() override;
  void EndDoc() override;
  void AbandonDoc() override;
  void NewPage() override;
  void SetOrientation(platform::Orientation orientation) override;
  platform::Canvas& GetCanvas() override { return canvas_; }
  void BeginCopy(int number, int copies) override;
  void EndCopy() override;
  // The printer's job first, and the copy's once the printer has delivered it.
  void EndJob() override;

 private:
  std::unique_ptr<platform::Printer> copy_;
  platform::ForwardingCanvas canvas_;
};

}  // namespace lentar::printers
