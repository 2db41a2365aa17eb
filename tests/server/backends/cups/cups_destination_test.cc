#include "backends/cups/cups_destination.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/printer.h"
#include "tests/support/private_cupsd.h"

namespace lentar::testing {
namespace {

using backends::cups::CupsDestination;

class CupsDestinationTest : public SharedCupsdTest {};

// a5q's printer has A5 (420 by 595 points) as its default and A4, each with the margins
// left 18, top 27, right 9, bottom 36 points; a4q and ltq have CUPS's generic PostScript
// driver, set up for A4 and left at its Letter, with margins of 12 points; cap is a raw
// queue that names no paper nor margins: its paper has a quarter of an inch on every side.
TEST_F(CupsDestinationTest, PaperAndMarginsAreTheDestinationsOrTheChosenOnes) {
  struct Case {
    const char* name;
    const char* paper;
    const char* media;
    platform::PageSetup setup;
  };
  const Case cases[] = {
      {"a5q", "", "iso_a5_148x210mm", {600, 420, 595, 18, 27, 9, 36}},
      {"a5q", "a4", "iso_a4_210x297mm", {600, 595, 842, 18, 27, 9, 36}},
      {"a4q", "", "iso_a4_210x297mm", {600, 595, 842, 12, 12, 12, 12}},
      {"ltq", "", "na_letter_8.5x11in", {600, 612, 792, 12, 12, 12, 12}},
      {"ltq", "a4", "iso_a4_210x297mm", {600, 595, 842, 12, 12, 12, 12}},
      {"cap", "", "", {600, 595.28, 841.89, 18, 18, 18, 18}},
      {"cap", "letter", "na_letter_8.5x11in", {600, 612, 792, 18, 18, 18, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " paper=" + c.paper);
    const CupsDestination destination = backends::cups::FindCupsDestination(c.name, c.paper);
    EXPECT_EQ(destination.queue, c.name);
    EXPECT_EQ(destination.media, c.media);
    EXPECT_EQ(destination.setup.dpi, c.setup.dpi);
    EXPECT_NEAR(destination.setup.width_points, c.setup.width_points, 0.05);
    EXPECT_NEAR(destination.setup.height_points, c.setup.height_points, 0.05);
    EXPECT_NEAR(destination.setup.left_points, c.setup.left_points, 0.05);
    EXPECT_NEAR(destination.setup.top_points, c.setup.top_points, 0.05);
    EXPECT_NEAR(destination.setup.right_points, c.setup.right_points, 0.05);
    EXPECT_NEAR(destination.setup.bottom_points, c.setup.bottom_points, 0.05);
  }
}

// An unknown queue is the failure of its own kind, of that queue.
TEST_F(CupsDestinationTest, AnUnknownQueueOrPaperIsAnErrorNamingIt) {
  struct Case {
    const char* name;
    const char* paper;
    const char* named;  // what the message must name
    platform::PrinterFault fault;
  };
  for (const Case& c :
       {Case{"no-such-queue", "", "\"no-such-queue\"", platform::PrinterFault::kUnknownQueue},
        Case{"cap", "no-such-paper", "\"no-such-paper\"", platform::PrinterFault::kUnexplained}}) {
    SCOPED_TRACE(c.named);
    try {
      backends::cups::FindCupsDestination(c.name, c.paper);
      ADD_FAILURE() << "no error";
    } catch (const platform::PrinterError& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
      EXPECT_EQ(error.failure().fault, c.fault);
      if (c.fault == platform::PrinterFault::kUnknownQueue) {
        EXPECT_EQ(error.failure().subject, c.name);
      }
    }
  }
}

// The user's choice goes before the server's default (cap); that the server's default is
// used without one shows in the agent's own tests.
TEST_F(CupsDestinationTest, TheDefaultIsTheOneLibcupsResolves) {
  ::unsetenv("LPDEST");
  ::setenv("PRINTER", "a5q", 1);
  platform::PrinterFailure why;
  const auto destination = backends::cups::FindDefaultCupsDestination(why);
  const auto queue = backends::cups::FindDefaultCupsQueue(why);
  ::unsetenv("PRINTER");
  ASSERT_TRUE(destination.has_value()) << why.reason;
  EXPECT_EQ(destination->queue, "a5q");
  EXPECT_EQ(queue, "a5q");
}

}  // namespace
}  // namespace lentar::testing
