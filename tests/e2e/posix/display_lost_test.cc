// The X server ends under one of the agent's windows (the session ends, the server is
// stopped): the agent says so on standard error, in Czech, and keeps the spool file, which
// was not printed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/desktop.h"
#include "tests/support/printer_dialog_texts.h"

namespace lentar::testing {
namespace {

TEST(DisplayLost, AnXServerEndingUnderAWindowIsSaidAndTheSpoolFileKept) {
  struct Case {
    const char* window;
    std::string settings;
    bool with_spool;  // the job names a spool file
  };
  const std::vector<Case> cases = {
      {kDialogTitle, "97,0,0,0,1", true},  // the printer setup dialog
      {"lentar", "", false},               // the box of the agent's use
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    std::string why;
    const std::unique_ptr<Desktop> desktop = Desktop::Own(why);
    if (!desktop)
      GTEST_SKIP() << why;
    Sandbox sandbox;
    sandbox.WriteSettings(c.settings);
    sandbox.WriteFile("job.spl", "Faktura 17\r\n");
    auto environment = desktop->Environment();
    environment["HOME"] = sandbox.dir();
    environment["CUPS_SERVER"] = sandbox.PathOf("no-cupsd.sock");
    RunningAgent agent =
        sandbox.Start(c.with_spool ? std::vector<std::string>{"$", sandbox.SpoolPath()}
                                   : std::vector<std::string>{},
                      environment);
    ASSERT_FALSE(desktop->WaitForWindow(c.window).empty());
    const std::string display = environment.at("DISPLAY");
    desktop->EndDisplay();
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("lentar: Chyba: Spojení s obrazovkou " + display +
                              " se přerušilo. Sestava se nevytiskla, soubor k tisku zůstává.\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(sandbox.ReadFile("job.spl"), "Faktura 17\r\n");
  }
}

}  // namespace
}  // namespace lentar::testing
