// The news of a job's end on the desktop: a notification, for which the agent waits at most
// about a second. A job without a printer says where it went and why; a report left in a
// stopped queue says why the queue is stopped; with notify = all every job sent to a queue
// says so. In the desktop's language.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/command_output.h"
#include "tests/support/desktop.h"
#include "tests/support/desktop_language.h"
#include "tests/support/private_cupsd.h"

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
  // Runs a job of `spool` on the desktop, with a notification service of the given kind
  // ("none", "answering", "silent"), and the variables of `environment` besides the
  // desktop's: without them it finds no print server.
  AgentResult PrintWithService(const std::string& kind, const std::string& spool = "Faktura 17\r\n",
                               const std::map<std::string, std::string>& environment = {}) {
    std::filesystem::remove(sandbox_.PathOf("notifications"));
    std::filesystem::remove(sandbox_.PathOf("notifications.ready"));
    const std::string log = sandbox_.PathOf("notifications");
    std::optional<NotificationService> service;
    if (kind != "none") {
      service.emplace(desktop_->Environment().at("DBUS_SESSION_BUS_ADDRESS"), log,
                      kind == "silent");
      for (int i = 0; i < 500 && !sandbox_.Exists("notifications.ready"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_TRUE(sandbox_.Exists("notifications.ready"));
    }
    sandbox_.WriteFile("job.spl", spool);
    auto variables = AgentEnvironment();
    for (const auto& [name, value] : environment)
      variables[name] = value;
    return sandbox_.Run({"$", sandbox_.SpoolPath()}, variables);
  }
  // The notifications shown, "<application>|<summary>|<body>" each.
  std::string Notifications() const {
    return sandbox_.Exists("notifications") ? sandbox_.ReadFile("notifications") : "";
  }
  // Why a job in the sandbox finds no print server.
  std::string NoServer() const {
    return "the print server at " + sandbox_.PathOf("no-print-server.sock") +
           " cannot be reached: No such file or directory";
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
    std::filesystem::remove_all(sandbox_.PathOf("PDF"));
    const AgentResult result = PrintWithService(c.service);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(sandbox_.Exists("job.spl"));
    const std::string pdf = sandbox_.PathOf("PDF/job.pdf");
    EXPECT_EQ(result.err, "lentar: no CUPS printer (" + NoServer() + "); printed to the PDF file " +
                              pdf + "\n");
    EXPECT_EQ(Notifications(), c.announced ? "Lentar04|Printed to a PDF file|No CUPS printer: " +
                                                 NoServer() + "\n" + pdf + "\n"
                                           : "");
  }
}

// Every file of the job is named, on standard error and in the notification, once the job
// has ended; in Czech on a Czech desktop, with what happened and what to do before the
// reason, which is the system's, as in the C locale.
TEST_F(DesktopNotificationTest, APdfFileInsteadOfAPrinterNamesTheReasonAndEveryFile) {
  const std::string pdf = sandbox_.PathOf("PDF/job.pdf");
  const std::string second = sandbox_.PathOf("PDF/job-2.pdf");
  const std::string czech_reason =
      "Tiskový server " + sandbox_.PathOf("no-print-server.sock") +
      " není dostupný. Zkontrolujte, že běží a že je tento počítač připojen k síti. (" +
      NoServer() + ")";
  struct Case {
    const char* locale;
    std::string line;
    std::string notification;
  };
  const Case cases[] = {
      {"C",
       "lentar: no CUPS printer (" + NoServer() + "); printed to the PDF files " + pdf + ", " +
           second + "\n",
       "Lentar04|Printed to PDF files|No CUPS printer: " + NoServer() + "\n" + pdf + "\n" + second +
           "\n"},
      {kCzech,
       "lentar: žádná tiskárna CUPS (" + czech_reason + "); vytištěno do souborů PDF " + pdf +
           ", " + second + "\n",
       "Lentar04|Vytištěno do souborů PDF|Žádná tiskárna CUPS: " + czech_reason + "\n" + pdf +
           "\n" + second + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    std::filesystem::remove_all(sandbox_.PathOf("PDF"));
    const AgentResult result =
        PrintWithService("answering", ".ti 2\r\nFaktura 17\r\n", DesktopLanguage(c.locale));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, c.line);
    EXPECT_EQ(Notifications(), c.notification);
  }
}

class QueueNotificationTest : public DesktopNotificationTest {
 protected:
  void SetUp() override {
    DesktopNotificationTest::SetUp();
    if (!IsSkipped() && !cupsd_.skip_reason().empty())
      GTEST_SKIP() << cupsd_.skip_reason();
  }
  // The desktop's variables, the print server's, and `locale`'s.
  std::map<std::string, std::string> QueueEnvironment(const std::string& locale) const {
    auto environment = cupsd_.ClientEnvironment();
    for (const auto& [name, value] : DesktopLanguage(locale))
      environment[name] = value;
    return environment;
  }

  PrivateCupsd cupsd_;
};

// A report left in a queue stopped before it came is told, why the queue is stopped and that
// it prints once the queue is started again; with notify = all, a report sent to a queue is
// told with its pages and copies, and by default not.
TEST_F(QueueNotificationTest, AStoppedQueueAndWithNotifyAllEveryJobSentIsTold) {
  const std::string three_pages =
      ".ti 2\r\nA\r\n\x0C"
      "B\r\n\x0C"
      "C\r\n";
  struct Case {
    const char* configuration;
    bool stopped;
    const char* locale;
    std::string notification;
  };
  const Case cases[] = {
      {"", true, kCzech,
       "Lentar04|Sestava job čeká ve frontě tiskárny cap|Tiskárna je zastavena: Došel papír. "
       "Sestava se vytiskne, až bude tiskárna znovu spuštěna.\n"},
      {"", true, "C",
       "Lentar04|The report job waits in the queue of the printer cap|The printer is stopped: "
       "Došel papír. The report prints when the printer is started again.\n"},
      {"notify = all\n", false, kCzech,
       "Lentar04|Sestava job odeslána na tiskárnu cap|3 strany, 2 kopie\n"},
      {"notify = all\n", false, "C",
       "Lentar04|The report job was sent to the printer cap|3 pages, 2 copies\n"},
      {"notify = problems\n", false, kCzech, ""},
      {"", false, kCzech, ""},
  };
  const std::string server = "CUPS_SERVER=" + ShellQuoted(cupsd_.server()) + " ";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.configuration) + (c.stopped ? "stopped " : "") + c.locale);
    sandbox_.WriteFile("machine.conf", c.configuration);
    if (c.stopped)
      CommandOutput(server + "cupsdisable -r " + ShellQuoted("Došel papír") + " cap");
    const AgentResult result =
        PrintWithService("answering", three_pages, QueueEnvironment(c.locale));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(sandbox_.Exists("job.spl"));
    EXPECT_EQ(Notifications(), c.notification);
    // The queue started again prints the report, and is idle before the next case stops it.
    CommandOutput(server + "cupsenable cap");
    for (int i = 0; i < 200 && !CommandOutput(server + "lpstat -o cap").empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
