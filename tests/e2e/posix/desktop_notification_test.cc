// A job without a printer says on the desktop where it went: a notification, for which the
// agent waits at most about a second.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A session bus that takes connections and never answers them: a listening unix socket,
// whose connections wait in its queue unread.
class SilentBus {
 public:
  explicit SilentBus(const std::string& path) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    listening_ =
        socket_ >= 0 &&
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(socket_, 16) == 0;
  }
  ~SilentBus() {
    if (socket_ >= 0)
      ::close(socket_);
  }
  SilentBus(const SilentBus&) = delete;
  SilentBus& operator=(const SilentBus&) = delete;
  bool listening() const { return listening_; }

 private:
  int socket_;
  bool listening_ = false;
};

TEST(DesktopNotification, ASessionBusThatNeverAnswersDoesNotHoldUpTheJob) {
  Sandbox sandbox;
  const std::string socket = sandbox.PathOf("silent.sock");
  const SilentBus bus(socket);
  ASSERT_TRUE(bus.listening());
  sandbox.WriteFile("job.spl", "Faktura 17\r\n");
  // Well within the bound of the run, far beyond the notification's second.
  constexpr int kRunBoundSeconds = 20;
  const AgentResult result =
      sandbox
          .Start({"$", sandbox.SpoolPath()},
                 {{"HOME", sandbox.dir()}, {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket}})
          .Wait(kRunBoundSeconds);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_FALSE(sandbox.Exists("job.spl"));
  const std::string pdf = sandbox.PathOf("PDF/job.pdf");
  EXPECT_TRUE(sandbox.Exists("PDF/job.pdf"));
  EXPECT_TRUE(result.err.ends_with("printed to the PDF file " + pdf + "\n")) << result.err;
}

}  // namespace
}  // namespace lentar::testing
