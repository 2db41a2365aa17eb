/*
 * Prints a letter and a box corner without a settings file and compares the whole trace.
 */
#include <gtest/gtest.h>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

TEST(Agent, PrintsTheExampleOfTheTraceFormat) {
  Sandbox sandbox;
  const AgentResult result = sandbox.Print("A\xDA");
  // The corner's cell spans x 58 to 116, so its two lines meet at 87, 50.
  EXPECT_EQ(result.out,
            "begin portrait 4961x7016 dpi=600\n"
            "text 0 0 65 font=-100,-58,400,0,0\n"
            "line 87 100 87 50 pen=black,4\n"
            "line 87 50 116 50 pen=black,4\n"
            "end\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(sandbox.Exists("job.spl"));
}

}  // namespace
}  // namespace lentar::testing
