#include "printers/copying_printer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/forwarding_printer.h"
#include "tests/support/trace_capture.h"

namespace lentar {
namespace {

// A printer that refuses to end its documents, as one does that writes its last page then
// and cannot.
class RefusingPrinter final : public platform::ForwardingPrinter {
 public:
  using ForwardingPrinter::ForwardingPrinter;
  void EndDoc() override { throw platform::PrinterError("the last page cannot be written"); }
};

// The copy is kept only of a document that the printer accepted: one whose end the printer
// refused is left open on the copy, and so abandoned with it.
TEST(CopyingPrinter, EndsTheCopyOnlyOfADocumentThePrinterAccepted) {
  struct Case {
    const char* printer;
    bool accepted;
  };
  const Case cases[] = {{"accepting", true}, {"refusing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    testing::TraceCapture printed;
    testing::TraceCapture copied;
    std::unique_ptr<platform::Printer> printer = printed.NewPrinter();
    if (!c.accepted)
      printer = std::make_unique<RefusingPrinter>(std::move(printer));
    printers::CopyingPrinter copying(std::move(printer), copied.NewPrinter());
    copying.BeginDoc();
    copying.GetCanvas().SetPenWidth(3);
    if (c.accepted) {
      copying.EndDoc();
    } else {
      EXPECT_THROW(copying.EndDoc(), platform::PrinterError);
    }
    const testing::DocumentCount copies = testing::CountDocuments(copied.Text());
    EXPECT_EQ(copies.begun, 1u);
    EXPECT_EQ(copies.ended, c.accepted ? 1u : 0u);
  }
}

}  // namespace
}  // namespace lentar
