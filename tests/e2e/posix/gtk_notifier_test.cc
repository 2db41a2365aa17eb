// The agent's message boxes on a desktop, shown by the real agent on a private X server.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include <string>

#include "job/fatal.h"
#include "tests/support/agent_run.h"
#include "tests/support/desktop.h"
#include "tests/support/desktop_language.h"
#include "tests/support/fake_display.h"

namespace lentar::testing {
namespace {

using GtkNotifierTest = DesktopTest;

// A display that takes the connection and never answers: a loopback listener on the TCP
// port of display N (6000 + N) of the first free N from 50 on.
class SilentDisplay {
 public:
  SilentDisplay() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    for (int number = 50; number < 100; ++number) {
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
      if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          ::listen(fd_, 4) == 0) {
        name_ = "127.0.0.1:" + std::to_string(number);
        return;
      }
    }
  }
  ~SilentDisplay() { ::close(fd_); }
  SilentDisplay(const SilentDisplay&) = delete;
  SilentDisplay& operator=(const SilentDisplay&) = delete;

  // DISPLAY's value; empty when no port was free.
  const std::string& name() const { return name_; }

 private:
  int fd_;
  std::string name_;
};

// The message for a display that never answers goes to standard error, as without a
// display, after a few seconds instead of never.
TEST(GtkNotifier, AMessageForADisplayThatNeverAnswersGoesToStandardError) {
  SilentDisplay tcp;
  if (tcp.name().empty())
    GTEST_SKIP() << "no free loopback port for a display from 6050 to 6099";
  // The number of the machine's own display is not limited to four digits.
  const FakeDisplay local(FakeDisplay::Behaviour::kSilent);
  for (const std::string& display : {tcp.name(), local.name()}) {
    SCOPED_TRACE(display);
    Sandbox sandbox;
    RunningAgent agent = sandbox.Start({"$"}, {{"DISPLAY", display}});
    const AgentResult result = agent.Wait(30);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "lentar: Pro tisk z programu VERMIO.\n");
  }
}

TEST_F(GtkNotifierTest, UsageBoxCarriesTheDefaultTitleAndIsConfirmedByEveryKey) {
  struct Case {
    const char* keys;
  };
  const Case cases[] = {{"Return"}, {"Escape"}, {"space"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RunningAgent agent = sandbox_.Start({"$"}, AgentEnvironment());
    const std::string window = desktop_->WaitForWindow("lentar");
    ASSERT_NE(window, "");
    const WindowGeometry box = desktop_->Geometry(window);
    EXPECT_NEAR(box.x + box.width / 2.0, Desktop::kScreenWidth / 2.0, 1);
    EXPECT_NEAR(box.y + box.height / 2.0, Desktop::kScreenHeight / 2.0, 1);
    EXPECT_EQ(Answer("lentar", c.keys), MessageBox("lentar", "Pro tisk z programu VERMIO."));
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
  }
}

// GLib's messages on standard error are in the character set of the agent's own: a module
// of a Czech name that GTK cannot load is named with its letters, not as "??ty".
TEST_F(GtkNotifierTest, GlibsMessagesAreInTheCharacterSetOfTheAgentsOwn) {
  struct Case {
    const char* locale;
    std::string said;
  };
  const Case cases[] = {
      {kCzech, "Gtk-Message: Failed to load module \"účty\"\n"},
      {kCzechLatin2, "Gtk-Message: Failed to load module \"\xFA\xE8ty\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    auto environment = AgentEnvironment();
    for (const auto& [name, value] : DesktopLanguage(c.locale))
      environment[name] = value;
    environment["GTK_MODULES"] = "účty";
    RunningAgent agent = sandbox_.Start({"$"}, environment);
    ASSERT_TRUE(Press("lentar", "Return"));
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
  }
}

TEST_F(GtkNotifierTest, FatalMessageIsCaptionedLentar04AndShowsBytesThatAreNotUtf8) {
  // A spool path with bytes that are not UTF-8, for a file that does not exist.
  RunningAgent agent =
      sandbox_.Start({"$", sandbox_.PathOf("chyb\xE9jc\xED.spl")}, AgentEnvironment());
  EXPECT_EQ(Answer("Lentar04", "Return"),
            MessageBox("Lentar04", "Chyba: Nemohu otevřít soubor " +
                                       sandbox_.PathOf("chyb\uFFFDjc\uFFFD.spl")));
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
}

TEST_F(GtkNotifierTest, ALongPathIsBrokenIntoLinesWithinTheScreen) {
  const std::string path = sandbox_.PathOf(std::string(200, 'x') + ".spl");
  RunningAgent agent = sandbox_.Start({"$", path}, AgentEnvironment());
  const std::string window = desktop_->WaitForWindow("Lentar04");
  ASSERT_NE(window, "");
  const WindowGeometry box = desktop_->Geometry(window);
  EXPECT_GE(box.x, 0);
  EXPECT_LE(box.x + box.width, Desktop::kScreenWidth);
  EXPECT_EQ(
      Answer("Lentar04", "Return"),
      MessageBox("Lentar04", job::CutToCharacters("Chyba: Nemohu otevřít soubor " + path, 255)));
  EXPECT_EQ(agent.Wait().exit_code, 0);
}

// The generic report, of an error that the agent does not test for, has the error icon; the
// agent's own boxes have none (MessageBox), in every language.
TEST_F(GtkNotifierTest, TheGenericReportHasTheErrorIcon) {
  auto environment = AgentEnvironment();
  environment["LENTAR_PRINTER"] = "nonsense:x";
  sandbox_.WriteFile("job.spl", "Faktura 17\r\n");
  RunningAgent agent = sandbox_.Start({"$", sandbox_.SpoolPath()}, environment);
  EXPECT_EQ(Answer("Application Error", "Return"),
            "alert 'Application Error'\n  icon 'Error'\n  label 'unknown printer \"nonsense:x\"'\n"
            "  push button 'OK'\n");
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 1) << result.err;
  EXPECT_TRUE(sandbox_.Exists("job.spl"));
}

// A box is at least as wide as a title bar needs for its caption, however short its text:
// the usage box of an executable of a long name is captioned with that name. Any legible
// type gives a lower-case m at least six pixels.
TEST_F(GtkNotifierTest, ABoxIsAtLeastAsWideAsItsCaption) {
  const std::string name = "lentar" + std::string(60, 'm');
  const Sandbox sandbox("lentar-test", name);
  auto environment = AgentEnvironment();
  environment["HOME"] = sandbox.dir();
  RunningAgent agent = sandbox.Start({}, environment);
  const std::string window = desktop_->WaitForWindow(name);
  ASSERT_NE(window, "");
  const WindowGeometry box = desktop_->Geometry(window);
  EXPECT_GE(box.width, static_cast<int>(6 * name.size()));
  EXPECT_LE(box.x + box.width, Desktop::kScreenWidth);
  EXPECT_EQ(Answer(name, "Return"), MessageBox(name, "Pro tisk z programu VERMIO."));
  EXPECT_EQ(agent.Wait().exit_code, 0);
}

}  // namespace
}  // namespace lentar::testing
