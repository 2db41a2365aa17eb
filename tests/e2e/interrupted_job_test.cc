// The agent killed in the middle of a long report: the spool file is erased only after the
// last copy, so it is still there, whole, to be printed again.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

TEST(InterruptedJob, TheSpoolFileSurvivesTheAgentBeingKilled) {
  // Copies without end: the job is certainly still running when the signal comes.
  std::string spool = ".ti2147483647\r\n";
  for (int i = 0; i < 100; ++i)
    spool += "\xC9\xCD\xCD\xBB A line of the report\r\n";
  for (const int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(::strsignal(signal));
    Sandbox sandbox;
    sandbox.WriteFile("job.spl", spool);
    RunningAgent agent =
        sandbox.Start({"$", sandbox.SpoolPath()}, {{"LENTAR_PRINTER", "trace:/dev/null"}});
    ASSERT_TRUE(WaitUntilOpen(agent.pid(), sandbox.SpoolPath()));
    ASSERT_EQ(::kill(agent.pid(), signal), 0);
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 128 + signal);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(sandbox.ReadFile("job.spl"), spool);
  }
}

}  // namespace
}  // namespace lentar::testing
