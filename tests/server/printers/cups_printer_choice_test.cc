#include <gtest/gtest.h>

#include <string>

#include "printers/printer_choice.h"
#include "tests/support/private_cupsd.h"

namespace lentar::testing {
namespace {

class CupsPrinterChoiceTest : public SharedCupsdTest {};

// a5q's paper is A5 (420 by 595 points) by default, and it has A4 (595 by 842); its margins
// are left 18, top 27, right 9, bottom 36 points. The printable height at 600 dpi shows
// which paper, which margins and which orientation the printer took.
TEST_F(CupsPrinterChoiceTest, ThePrinterHasTheDestinationsOrTheChosenPaperInsideItsMargins) {
  struct Case {
    const char* paper;
    platform::Orientation orientation;
    std::int32_t page_height;
  };
  const Case cases[] = {
      {"", platform::Orientation::kPortrait, 4433},    // (595 - 27 - 36) / 72 * 600
      {"", platform::Orientation::kLandscape, 3275},   // (420 - 18 - 9) / 72 * 600
      {"a4", platform::Orientation::kPortrait, 6492},  // (842 - 27 - 36) / 72 * 600
  };
  const printers::PrinterSettings settings{[](const char*) { return std::nullopt; }, {}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("paper=") + c.paper);
    const platform::PrinterSelection selection{"cups:a5q", c.paper, c.orientation, {}, {}, "", {}};
    const auto printer = printers::ChoosePrinter(settings, "job.spl", &selection);
    EXPECT_EQ(printer->PageHeight(), c.page_height);
    // The preview lays the report out on the same sheet, and names the queue.
    const platform::PrinterSheet sheet =
        printers::ChosenPrinterSheet(settings, "job.spl", &selection);
    EXPECT_EQ(c.orientation == platform::Orientation::kPortrait ? sheet.printable_height
                                                                : sheet.printable_width,
              c.page_height);
    EXPECT_EQ(sheet.orientation, c.orientation);
    EXPECT_EQ(sheet.destination, "a5q");
  }
}

}  // namespace
}  // namespace lentar::testing
