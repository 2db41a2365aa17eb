#include <gtest/gtest.h>

#include <string>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

// The machine's configuration file is read on every system, UTF-8 with or without a byte
// order mark and with either line end, its printer the job's where the environment names
// none; a fault in it is the generic report naming the file and the line, the report kept.
TEST(ConfigurationEndToEnd, TheMachinesFileNamesThePrinterOrIsTheJobsFault) {
  struct Case {
    const char* what;
    std::string start;  // of the file, before the printer's line
    const char* line_end;
  };
  const Case cases[] = {
      {"with a byte order mark", "\xEF\xBB\xBF# the office\r\n", "\r\n"},
      {"without", "# the office\n", "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox sandbox;
    sandbox.WriteFile("machine.conf",
                      c.start + "printer = trace:" + sandbox.PathOf("trace.txt") + c.line_end);
    sandbox.WriteFile("job.spl", "A\r\n");
    const AgentResult result = sandbox.Run({"$", sandbox.SpoolPath()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(sandbox.ReadFile("trace.txt").find("text 0 0 65"), std::string::npos);
    EXPECT_FALSE(sandbox.Exists("job.spl"));
  }

  Sandbox sandbox;
  sandbox.WriteFile("machine.conf", "printer = trace:-\npapr = a4\n");
  sandbox.WriteFile("job.spl", "A\r\n");
  const AgentResult result = sandbox.Run({"$", sandbox.SpoolPath()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find(sandbox.PathOf("machine.conf") + ":2: unknown key \"papr\""),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(sandbox.Exists("job.spl"));
}

}  // namespace
}  // namespace lentar::testing
