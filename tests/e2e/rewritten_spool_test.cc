// The host writes its next report into the spool file of a job that is still printing it:
// the job ends with the read error as soon as it finds the file changed, printing nothing
// of the new report, and keeps it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

TEST(RewrittenSpool, AReportWrittenIntoThePrintingSpoolFileEndsTheJobAndIsKept) {
  // Copies without end: the job is certainly still printing the old report.
  std::string old_report = ".ti2147483647\r\n";
  for (int i = 0; i < 100; ++i)
    old_report += "\xC9\xCD\xCD\xBB A line of the old report\r\n";
  // Longer than the old one, so that no copy of the old report finds its end early.
  std::string new_report;
  for (int i = 0; i < 200; ++i)
    new_report += "A line of the new report\r\n";
  struct Case {
    const char* how;
    std::ios::openmode mode;
    std::string left;  // what the file holds afterwards
  };
  const Case cases[] = {
      {"rewritten in place", std::ios::trunc, new_report},
      {"appended to", std::ios::app, old_report + new_report},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Sandbox sandbox;
    sandbox.WriteFile("job.spl", old_report);
    RunningAgent agent =
        sandbox.Start({"$", sandbox.SpoolPath()}, {{"LENTAR_PRINTER", "trace:/dev/null"}});
    ASSERT_TRUE(WaitUntilOpen(agent.pid(), sandbox.SpoolPath()));
    {
      std::ofstream file(sandbox.SpoolPath(), std::ios::binary | std::ios::out | c.mode);
      file << new_report;
    }
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "Lentar04: Chyba: Nemohu číst soubor " + sandbox.SpoolPath() + "\n");
    EXPECT_EQ(sandbox.ReadFile("job.spl"), c.left);
  }
}

}  // namespace
}  // namespace lentar::testing
