// No process that a job starts outlives it: on a desktop without a session bus GLib would
// start one for the job, and GTK's accessibility an accessibility bus on it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/desktop.h"

namespace lentar::testing {
namespace {

struct Process {
  pid_t pid = 0;
  std::string command;  // its command line, arguments separated by NUL
};

// The processes whose environment holds `variable` (NAME=VALUE): those that the job started,
// which inherit it.
std::vector<Process> ProcessesWith(const std::string& variable) {
  std::vector<Process> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    const std::string environment((std::istreambuf_iterator<char>(environ)), {});
    if (environment.find(std::string(1, '\0') + variable + '\0') == std::string::npos &&
        !environment.starts_with(variable + '\0'))
      continue;
    std::ifstream command(entry.path() / "cmdline", std::ios::binary);
    found.push_back({static_cast<pid_t>(std::stol(entry.path().filename().string())),
                     std::string((std::istreambuf_iterator<char>(command)), {})});
  }
  return found;
}

TEST_F(DesktopTest, AJobOnADesktopWithoutASessionBusLeavesNoProcessBehind) {
  auto environment = AgentEnvironment();
  environment.erase("DBUS_SESSION_BUS_ADDRESS");
  RunningAgent agent = sandbox_.Start({"$"}, environment);
  ASSERT_TRUE(Press("lentar", "Return"));
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  // A daemon that was started goes on after the job's end: it is given a moment to show.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (const Process& left : ProcessesWith("HOME=" + sandbox_.dir())) {
    ADD_FAILURE() << "left running: " << left.command;
    ::kill(left.pid, SIGTERM);
  }
}

}  // namespace
}  // namespace lentar::testing
