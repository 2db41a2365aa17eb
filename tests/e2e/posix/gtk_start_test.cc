// The agent starting GTK for a message: the termination signals end it however long GTK
// waits for its display, and what GTK starts begins with the signals the agent was given.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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

// The standard signals (1 to 31) held back and ignored that /proc/PID/status shows in its
// lines "SigBlk:" and "SigIgn:", as masks of bits (bit N - 1 for signal N). The C library's
// own signals, above them, are its own business: a program that posix_spawn starts begins
// with them ignored.
struct SignalMasks {
  std::uint64_t blocked = 0;
  std::uint64_t ignored = 0;

  friend bool operator==(const SignalMasks&, const SignalMasks&) = default;
};

std::uint64_t MaskOf(const std::vector<int>& signals) {
  std::uint64_t mask = 0;
  for (const int signal : signals)
    mask |= std::uint64_t{1} << (signal - 1);
  return mask;
}

SignalMasks MasksIn(const std::string& status) {
  constexpr std::uint64_t kStandardSignals = 0x7FFFFFFF;
  SignalMasks masks;
  std::istringstream lines(status);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("SigBlk:"))
      masks.blocked = std::stoull(line.substr(7), nullptr, 16) & kStandardSignals;
    else if (line.starts_with("SigIgn:"))
      masks.ignored = std::stoull(line.substr(7), nullptr, 16) & kStandardSignals;
  }
  return masks;
}

// A process that GTK starts as it starts (here by the tests' GTK module; on a desktop an
// accessibility bus, a daemon that outlives the job) begins with the signal mask and the
// ignored signals that the agent itself began with, so that a logout's SIGTERM ends it. The
// agent is given the signals that the test ignores itself ignored too, but the termination
// signals.
TEST(GtkStart, WhatGtkStartsBeginsWithTheSignalsTheAgentWasGiven) {
  std::ifstream own_status("/proc/self/status");
  const std::uint64_t ignored_here =
      MasksIn(std::string(std::istreambuf_iterator<char>(own_status), {})).ignored &
      ~MaskOf({SIGTERM, SIGINT, SIGHUP});
  struct Case {
    const char* name;
    std::vector<int> blocked;
    std::vector<int> ignored;
  };
  const Case cases[] = {
      {"started plainly", {}, {}},
      {"started in the background by a shell, with a signal of its own held back",
       {SIGUSR2},
       {SIGINT, SIGQUIT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FakeDisplay display(FakeDisplay::Behaviour::kClosing);
    Sandbox sandbox;
    RunningAgent agent =
        sandbox.Start({"$"},
                      {{"DISPLAY", display.name()},
                       {"GTK_MODULES", LENTAR_CHILD_STARTING_GTK_MODULE},
                       {"LENTAR_TEST_CHILD_STATUS", sandbox.PathOf("child-status")}},
                      AgentStart{"", {}, c.blocked, c.ignored, {}});
    const AgentResult result = agent.Wait(30);
    EXPECT_EQ(result.exit_code, 0);
    ASSERT_TRUE(sandbox.Exists("child-status")) << result.err;
    EXPECT_EQ(MasksIn(sandbox.ReadFile("child-status")),
              (SignalMasks{MaskOf(c.blocked), ignored_here | MaskOf(c.ignored)}));
  }
}

}  // namespace
}  // namespace lentar::testing
