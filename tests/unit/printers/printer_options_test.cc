#include "printers/printer_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backends/trace/trace_printer.h"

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
      // The papers by their common names, in any case, as an office writes them.
      {"A4", 595.2756, 841.8898},
      {"a5", 419.5276, 595.2756},
      {"A0", 2383.937, 3370.394},
      {"a10", 73.7008, 104.882},
      {"B5", 498.8976, 708.6614},
      {"b10", 87.874, 124.7244},
      {"Letter", 612, 792},
      {"LEGAL", 612, 1008},
      {"executive", 522, 756},
      {"ISO_A5_148X210MM", 419.5276, 595.2756},
      {"a11", 0, 0},
      {"b", 0, 0},
      {"a4 ", 0, 0},
      {"tabloid", 0, 0},
      {"iso_a5", 0, 0},
      {"iso_a5_148x210", 0, 0},
      {"iso_a5_x210mm", 0, 0},
      {"iso_a5_0x210mm", 0, 0},
      {"iso_a5_148x210cm", 0, 0},
      {"custom_1e9x1e9mm", 0, 0},
      // A side of up to 200 inches, as PDF readers take.
      {"custom_200x1in", 14400, 72},
      {"custom_5080x25.4mm", 14400, 72},
      {"custom_200.01x1in", 0, 0},
      {"custom_25.4x5081mm", 0, 0},
      {"custom_10000x10000in", 0, 0},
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

// A resolution below 50 pixels an inch prints nothing readable (a line is a few pixels
// high, none at all below 3) and is refused like 0; so is one above 100 000.
TEST(DpiFrom, TakesAResolutionThatPrintsReadably) {
  struct Case {
    const char* value;
    int dpi;  // 0: refused
  };
  const Case cases[] = {
      {"50", 50}, {"72", 72}, {"600", 600}, {"100000", 100000}, {"49", 0},     {"10", 0}, {"3", 0},
      {"1", 0},   {"0", 0},   {"-600", 0},  {"100001", 0},      {"600dpi", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const printers::EnvironmentLookup lookup = [&](const char* name) -> std::optional<std::string> {
      if (std::string(name) == "LENTAR_DPI")
        return c.value;
      return std::nullopt;
    };
    if (c.dpi == 0) {
      EXPECT_THROW(printers::DpiFrom(lookup, 600), platform::PrinterError);
      EXPECT_THROW(printers::TraceDeviceFrom(lookup), platform::PrinterError);
    } else {
      EXPECT_EQ(printers::DpiFrom(lookup, 600), c.dpi);
      EXPECT_EQ(printers::TraceDeviceFrom(lookup).dpi, c.dpi);
    }
  }
}

}  // namespace
}  // namespace lentar
