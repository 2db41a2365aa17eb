// The agent's message boxes on a desktop, shown by the real agent on a private X server.
#include <gtest/gtest.h>

#include <string>

#include "app/fatal.h"
#include "tests/support/agent_run.h"
#include "tests/support/desktop.h"

namespace lentar::testing {
namespace {

using GtkNotifierTest = DesktopTest;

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
    EXPECT_NEAR(box.x + box.width / 2, Desktop::kScreenWidth / 2, 1);
    EXPECT_NEAR(box.y + box.height / 2, Desktop::kScreenHeight / 2, 1);
    EXPECT_EQ(Answer("lentar", c.keys), MessageBox("lentar", "Pro tisk z programu VERMIO."));
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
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
  EXPECT_EQ(Answer("Lentar04", "Return"),
            MessageBox("Lentar04", CutToCharacters("Chyba: Nemohu otevřít soubor " + path, 255)));
  EXPECT_EQ(agent.Wait().exit_code, 0);
}

}  // namespace
}  // namespace lentar::testing
