// The preview's printer is a printer as the others are: it refuses what they refuse, with
// their texts.
#include "job/preview_printer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/document_checks.h"
#include "tests/support/trace_capture.h"
#include "tests/support/traced_preview.h"

namespace lentar::job {
namespace {

TEST(PreviewPrinter, RefusesWhatEveryPrinterRefuses) {
  for (const testing::DocumentCheck& check : testing::DocumentChecks()) {
    testing::TraceCapture capture;
    PreviewPrinter printer(testing::TraceSheet({}), [] {});
    std::vector<platform::PreviewPage> pages;
    printer.LayOut(capture.printer().GetCanvas(), pages);
    testing::ExpectRefused(check, printer);
  }
}

}  // namespace
}  // namespace lentar::job
