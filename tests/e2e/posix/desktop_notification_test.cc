// A job without a printer says on the desktop where it went: a notification, which the
// agent does not wait for.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/desktop.h"

extern char** environ;

namespace lentar::testing {
namespace {

// The tests' notification service on the desktop's session bus, until it is dropped.
class NotificationService {
 public:
  NotificationService(const std::string& bus, const std::string& log, bool silent) {
    std::vector<std::string> environment{"DBUS_SESSION_BUS_ADDRESS=" + bus};
    std::vector<char*> envp;
    for (auto& variable : environment)
      envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments{LENTAR_FAKE_NOTIFICATION_SERVICE, log};
    if (silent)
      arguments.emplace_back("silent");
    std::vector<char*> argv;
    for (auto& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
      pid_ = 0;
  }
  ~NotificationService() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

 private:
  pid_t pid_ = 0;
};

class DesktopNotificationTest : public DesktopTest {
 protected:
  // Runs a job that finds no print server, on the desktop, with a notification service of
  // the given kind ("none", "answering", "silent").
  AgentResult PrintWithService(const std::string& kind) {
    const std::string log = sandbox_.PathOf("notifications");
    std::optional<NotificationService> service;
    if (kind != "none") {
      service.emplace(desktop_->Environment().at("DBUS_SESSION_BUS_ADDRESS"), log,
                      kind == "silent");
      for (int i = 0; i < 500 && !sandbox_.Exists("notifications.ready"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_TRUE(sandbox_.Exists("notifications.ready"));
    }
    sandbox_.WriteFile("job.spl", "Faktura 17\r\n");
    return sandbox_.Run({"$", sandbox_.SpoolPath()}, AgentEnvironment());
  }
};

TEST_F(DesktopNotificationTest, APdfFileInsteadOfAPrinterIsAnnouncedWithoutWaiting) {
  struct Case {
    const char* service;
    bool announced;
  };
  const Case cases[] = {{"answering", true}, {"silent", true}, {"none", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    std::filesystem::remove(sandbox_.PathOf("notifications"));
    std::filesystem::remove(sandbox_.PathOf("notifications.ready"));
    std::filesystem::remove_all(sandbox_.PathOf("PDF"));
    const AgentResult result = PrintWithService(c.service);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(sandbox_.Exists("job.spl"));
    const std::string pdf = sandbox_.PathOf("PDF/job.pdf");
    EXPECT_TRUE(result.err.ends_with("printed to the PDF file " + pdf + "\n")) << result.err;
    EXPECT_EQ(sandbox_.Exists("notifications") ? sandbox_.ReadFile("notifications") : "",
              c.announced ? "Lentar04|Vytištěno do souboru PDF|" + pdf + "\n" : "");
  }
}

}  // namespace
}  // namespace lentar::testing
