// The cairo PDF printer, kept to compare the PDF printer with: the contract of every PDF
// printer.
#include "backends/cairo/cairo_pdf_printer.h"

#include <gtest/gtest.h>

#include "tests/support/pdf_printer_contract.h"

namespace lentar::platform {
namespace {

struct CairoPdf {
  static std::unique_ptr<backends::cairo::CairoPdfPrinter> Make(SinkRecord& record,
                                                                PageSetup setup = {}) {
    return std::make_unique<backends::cairo::CairoPdfPrinter>(
        setup, std::make_unique<RecordingSink>(record));
  }
};
INSTANTIATE_TYPED_TEST_SUITE_P(Cairo, PdfPrinterContract, CairoPdf);

}  // namespace
}  // namespace lentar::platform
