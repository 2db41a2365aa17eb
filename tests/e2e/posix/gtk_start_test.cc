// The agent starting GTK for a message: the termination signals end it however long GTK
// waits for its display.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/support/agent_run.h"
#include "tests/support/fake_display.h"

namespace lentar::testing {
namespace {

// A display that answers the agent's question whether it answers, and then nothing: GTK
// waits for it for ever. SIGTERM, SIGINT and SIGHUP end the job at once all the same.
TEST(GtkStart, TheTerminationSignalsEndAJobWhileGtkWaitsForItsDisplay) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal));
    const FakeDisplay display(FakeDisplay::Behaviour::kStalling);
    Sandbox sandbox;
    RunningAgent agent = sandbox.Start({"$"}, {{"DISPLAY", display.name()}});
    // The agent's question, then GTK's own connection.
    ASSERT_TRUE(display.WaitForConnections(2));
    ASSERT_EQ(::kill(agent.pid(), signal), 0);
    EXPECT_EQ(agent.Wait(30).exit_code, 128 + signal);
  }
}

}  // namespace
}  // namespace lentar::testing
