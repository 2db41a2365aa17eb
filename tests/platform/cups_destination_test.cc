/*
 * Looks up queues of a private CUPS server and checks the paper, margins and queue name that come
 * back. The fixture shares one server among the tests and skips them where it cannot run. A named
 * queue is looked up directly, and an unknown one must throw, while the default lookup returns an
 * optional and explains a failure through a string.
 */
#include "platform/cups_destination.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/printer.h"
#include "tests/support/private_cupsd.h"

namespace lentar::testing {
namespace {

using platform::CupsDestination;

class CupsDestinationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cupsd.skip_reason().empty())
      GTEST_SKIP() << cupsd.skip_reason();
  }
  PrivateCupsd& cupsd = PrivateCupsd::Shared();
};

TEST_F(CupsDestinationTest, PaperAndMarginsAreTheDestinationsDefaultMedia) {
  const CupsDestination a5 = platform::FindCupsDestination("a5q");
  EXPECT_EQ(a5.queue, "a5q");
  EXPECT_EQ(a5.media, "iso_a5_148x210mm");
  EXPECT_EQ(a5.setup.dpi, 600);
  // The printer's A5 of 420 by 595 points, margins left 18, top 27, right 9, bottom 36.
  EXPECT_NEAR(a5.setup.width_points, 420, 0.05);
  // The tolerance tells the printer's own size from the nominal one: 210 mm would be 595.28
  // points.
  EXPECT_NEAR(a5.setup.height_points, 595, 0.05);
  // The four margins differ, so two swapped sides would be noticed.
  EXPECT_NEAR(a5.setup.left_points, 18, 0.05);
  EXPECT_NEAR(a5.setup.top_points, 27, 0.05);
  EXPECT_NEAR(a5.setup.right_points, 9, 0.05);
  EXPECT_NEAR(a5.setup.bottom_points, 36, 0.05);
}

TEST_F(CupsDestinationTest, ARawQueueGetsA4WithoutMargins) {
  const CupsDestination raw = platform::FindCupsDestination("cap");
  EXPECT_EQ(raw.queue, "cap");
  EXPECT_EQ(raw.media, "");
  // A default PageSetup is the A4 expected here.
  const platform::PageSetup a4;
  EXPECT_EQ(raw.setup.width_points, a4.width_points);
  EXPECT_EQ(raw.setup.height_points, a4.height_points);
  EXPECT_EQ(raw.setup.left_points + raw.setup.top_points + raw.setup.right_points +
                raw.setup.bottom_points,
            0);
}

TEST_F(CupsDestinationTest, AnUnknownQueueIsAnErrorNamingIt) {
  try {
    platform::FindCupsDestination("no-such-queue");
    ADD_FAILURE() << "no error";
  } catch (const platform::PrinterError& error) {
    EXPECT_NE(std::string(error.what()).find("\"no-such-queue\""), std::string::npos)
        << error.what();
  }
}

// The user's choice of PRINTER goes before the server's default.
TEST_F(CupsDestinationTest, TheDefaultIsTheOneLibcupsResolves) {
  struct Case {
    const char* printer;  // PRINTER, or null for unset
    const char* queue;
  };
  // LPDEST is cleared below because libcups looks at it before PRINTER.
  for (const Case& c : {Case{nullptr, "cap"}, Case{"a5q", "a5q"}}) {
    SCOPED_TRACE(c.printer != nullptr ? c.printer : "(unset)");
    if (c.printer != nullptr)
      ::setenv("PRINTER", c.printer, 1);
    else
      ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    std::string why;
    const auto destination = platform::FindDefaultCupsDestination(why);
    ::unsetenv("PRINTER");
    // PRINTER is already unset here, as a failed assertion leaves the test at once and would pass
    // the variable on to later tests.
    ASSERT_TRUE(destination.has_value()) << why;
    EXPECT_EQ(destination->queue, c.queue);
  }
}

}  // namespace
}  // namespace lentar::testing
