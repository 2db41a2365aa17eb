// The printer choice before printing, without a display: the printer setup dialog cannot be
// shown, which cancels the job when the settings ask for the dialog.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

TEST(PrinterSelection, WithoutADisplayAskingForThePrinterCancelsTheJob) {
  struct Case {
    const char* settings;
    bool printed;
    const char* err;
  };
  const Case cases[] = {
      {"97,0,0,0,0", true, ""},
      {"97,0,0,0,1", false, "Lentar04: Tisk zrušen.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Sandbox sandbox;
    sandbox.WriteSettings(c.settings);
    const AgentResult result = sandbox.Print("A\r\n");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out.starts_with("begin "), c.printed);
    EXPECT_EQ(sandbox.Exists("job.spl"), !c.printed);
  }
}

}  // namespace
}  // namespace lentar::testing
