// The printer setup dialog on a desktop, run by the real agent on a private X server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/agent_run.h"
#include "tests/support/desktop.h"

namespace lentar::testing {
namespace {

constexpr char kDialogTitle[] = "Nastavení tisku";

class GtkPrinterDialogTest : public DesktopTest {
 protected:
  // Starts a job that asks for the printer, with the PDF printer as the only one: no CUPS
  // scheduler answers.
  RunningAgent StartJob() const {
    sandbox_.WriteSettings("97,0,0,0,1");
    // The user's documents, where the PDF printer's file goes unless the user says otherwise.
    sandbox_.WriteFile("user-dirs.dirs",
                       "XDG_DOCUMENTS_DIR=\"" + sandbox_.PathOf("documents") + "\"\n");
    sandbox_.WriteFile("job.spl", "A\r\n");
    auto environment = AgentEnvironment();
    environment["XDG_CONFIG_HOME"] = sandbox_.dir();
    environment["CUPS_SERVER"] = sandbox_.PathOf("no-cupsd.sock");
    return sandbox_.Start({"$", sandbox_.SpoolPath()}, environment);
  }
};

TEST_F(GtkPrinterDialogTest, CancelShowsTiskZrusenAndKeepsTheSpoolFile) {
  RunningAgent agent = StartJob();
  ASSERT_TRUE(Press(kDialogTitle, "Escape"));
  EXPECT_EQ(Answer("Lentar04", "Return"), MessageBox("Lentar04", "Tisk zrušen."));
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(sandbox_.Exists("job.spl"));
}

TEST_F(GtkPrinterDialogTest, OkOnThePdfPrinterPrintsIntoTheDirectoryOfItsFile) {
  std::filesystem::create_directory(sandbox_.PathOf("documents"));
  RunningAgent agent = StartJob();
  ASSERT_TRUE(Press(kDialogTitle, "Return"));
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(sandbox_.Exists("job.spl"));
  EXPECT_TRUE(sandbox_.ReadFile("documents/job.pdf").starts_with("%PDF-"));
}

}  // namespace
}  // namespace lentar::testing
