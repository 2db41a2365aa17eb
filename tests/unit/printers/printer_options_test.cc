#include "printers/printer_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lentar {
namespace {

TEST(PageSetupFrom, TakesTheChosenPaperByNameOrByItsPwgSize) {
  struct Case {
    const char* paper;
    double width_points;  // 0: the paper is refused
    double height_points;
  };
  const Case cases[] = {
      {"a4", 595.2756, 841.8898},
      {"letter", 612, 792},
      {"iso_a4_210x297mm", 595.2756, 841.8898},
      {"iso_a5_148x210mm", 419.5276, 595.2756},
      {"na_legal_8.5x14in", 612, 1008},
      {"A4", 0, 0},
      {"iso_a5", 0, 0},
      {"iso_a5_148x210", 0, 0},
      {"iso_a5_x210mm", 0, 0},
      {"iso_a5_0x210mm", 0, 0},
      {"iso_a5_148x210cm", 0, 0},
      {"custom_1e9x1e9mm", 0, 0},
  };
  const printers::PrinterSettings settings{[](const char*) { return std::nullopt; }, {}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    const platform::PrinterSelection chosen{
        "pdf:/tmp", c.paper, platform::Orientation::kPortrait, {}, {}, "", {}};
    if (c.width_points == 0) {
      EXPECT_THROW(printers::PageSetupFrom(settings, &chosen, 600), platform::PrinterError);
      continue;
    }
    const platform::PageSetup setup = printers::PageSetupFrom(settings, &chosen, 600);
    EXPECT_NEAR(setup.width_points, c.width_points, 0.001);
    EXPECT_NEAR(setup.height_points, c.height_points, 0.001);
  }
}

}  // namespace
}  // namespace lentar
