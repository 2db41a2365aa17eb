// The printer setup dialog on a desktop, run by the real agent on a private X server.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/command_output.h"
#include "tests/support/desktop.h"
#include "tests/support/desktop_language.h"
#include "tests/support/printer_dialog_texts.h"
#include "tests/support/private_cupsd.h"

namespace lentar::testing {
namespace {

constexpr char kFileChooserTitle[] = "Select a filename";

class GtkPrinterDialogTest : public DesktopTest {
 protected:
  // Starts a job that asks for the printer, with the PDF printer as the only one unless the
  // variables of a `print_server` are given.
  // The spool file is `name` in the sandbox.
  RunningAgent StartJob(const std::map<std::string, std::string>& print_server = {},
                        const std::string& spool = "A\r\n",
                        const std::string& name = "job.spl") const {
    sandbox_.WriteSettings("97,0,0,0,1");
    // The user's documents, where GTK's PDF printer would propose its file of its own accord.
    sandbox_.WriteFile("user-dirs.dirs",
                       "XDG_DOCUMENTS_DIR=\"" + sandbox_.PathOf("documents") + "\"\n");
    sandbox_.WriteFile(name, spool);
    auto environment = AgentEnvironment();
    environment["XDG_CONFIG_HOME"] = sandbox_.dir();
    environment["CUPS_SERVER"] = sandbox_.PathOf("no-cupsd.sock");
    for (const auto& [variable, value] : print_server)
      environment[variable] = value;
    return sandbox_.Start({"$", sandbox_.PathOf(name)}, environment);
  }
  // The dialog takes its OK once it knows the printer chosen, which it learns after it has
  // appeared.
  bool WaitUntilReady() const { return WaitUntilShows(kDialogTitle, "push button 'Print'"); }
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

TEST_F(GtkPrinterDialogTest, AMessageAfterTheChoiceWaitsForItsConfirmation) {
  RunningAgent agent = StartJob();
  ASSERT_TRUE(WaitUntilReady());
  std::filesystem::remove(sandbox_.SpoolPath());
  ASSERT_TRUE(Press(kDialogTitle, "Return"));
  EXPECT_EQ(Answer("Lentar04", "Return"),
            MessageBox("Lentar04", "Chyba: Nemohu otevřít soubor " + sandbox_.SpoolPath()));
  EXPECT_EQ(agent.Wait().exit_code, 0);
}

TEST_F(GtkPrinterDialogTest, OkOnThePdfPrinterPrintsIntoItsFileInTheOrientationChosen) {
  struct Case {
    const char* keys;
    const char* page_size;  // as pdfinfo gives it
  };
  const Case cases[] = {
      {"Return", "595.276 x 841.89 pts (A4)"},
      // The Page Setup tab, its orientation (after the paper size), the one after portrait;
      // then past Preview and Cancel to the Print button.
      {"ctrl+Page_Down Tab Tab space Down Return Tab Tab Tab Return", "841.89 x 595.276 pts (A4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::filesystem::remove_all(sandbox_.PathOf("PDF"));
    RunningAgent agent = StartJob();
    ASSERT_TRUE(WaitUntilReady());
    ASSERT_TRUE(Press(kDialogTitle, c.keys));
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err.find("Lentar04:"), std::string::npos) << result.err;
    EXPECT_FALSE(sandbox_.Exists("job.spl"));
    // The file that the dialog proposed.
    ASSERT_TRUE(sandbox_.Exists("PDF/job.pdf"));
    EXPECT_NE(CommandOutput("pdfinfo " + ShellQuoted(sandbox_.PathOf("PDF/job.pdf")))
                  .find("Page size:       " + std::string(c.page_size)),
              std::string::npos);
  }
}

// "Print to File" proposes a file named after the report in the directory of the PDF files:
// the configuration's pdf-directory, ~/PDF without one, made when missing, or the directory
// of the PDF printer that the configuration names. Every copy is a file of its own.
TEST_F(GtkPrinterDialogTest, PrintToFileProposesTheReportsNameInTheDirectoryOfThePdfFiles) {
  struct Case {
    const char* configuration;
    const char* directory;
  };
  const Case cases[] = {
      {"", "PDF"},
      {"pdf-directory = ~/reports\n", "reports"},
      {"printer = pdf:~/out\n", "out"},
  };
  std::filesystem::create_directories(sandbox_.PathOf("config/lentar"));
  std::filesystem::create_directories(sandbox_.PathOf("out"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    sandbox_.WriteFile("config/lentar/lentar.conf", c.configuration);
    RunningAgent agent =
        StartJob({{"XDG_CONFIG_HOME", sandbox_.PathOf("config")}}, ".ti 2\r\nA\r\n", "výkaz.spl");
    ASSERT_TRUE(WaitUntilReady());
    EXPECT_TRUE(
        WaitUntilShows(kDialogTitle, "push button '~" + std::string(c.directory) + "/výkaz.pdf'"))
        << desktop_->Describe(kDialogTitle);
    ASSERT_TRUE(Press(kDialogTitle, "Return"));
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(sandbox_.Exists("výkaz.spl"));
    EXPECT_EQ(Listing(sandbox_.PathOf(c.directory)),
              (std::vector<std::string>{"výkaz-2.pdf", "výkaz.pdf"}));
  }
}

TEST_F(GtkPrinterDialogTest, OkOnAQueueOfTheServerPrintsThereOnItsPaper) {
  struct Case {
    const char* keys;    // before the OK
    const char* server;  // the host CUPS_SERVER names the server by; empty: its socket
    const char* media;
  };
  const Case cases[] = {
      {"", "", "media=iso_a4_210x297mm"},  // cap, the default, names no paper: A4
      // The dialog opens on the default queue however the server is named.
      {"", "localhost", "media=iso_a4_210x297mm"},
      {"", "127.0.0.1", "media=iso_a4_210x297mm"},
      {"Tab Up", "", "media=iso_a5_148x210mm"},  // a5q, listed above cap, has A5 by default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " " + c.server);
    PrivateCupsd cupsd;
    if (!cupsd.skip_reason().empty())
      GTEST_SKIP() << cupsd.skip_reason();
    auto environment = cupsd.ClientEnvironment();
    if (*c.server != '\0')
      environment["CUPS_SERVER"] = c.server + (":" + std::to_string(cupsd.port()));
    RunningAgent agent = StartJob(environment);
    ASSERT_TRUE(WaitUntilReady());
    if (*c.keys != '\0') {
      ASSERT_TRUE(Press(kDialogTitle, c.keys));
      ASSERT_TRUE(WaitUntilReady());
    }
    ASSERT_TRUE(Press(kDialogTitle, "Return"));
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(sandbox_.Exists("job.spl"));
    const auto jobs = cupsd.Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_NE(jobs[0].options.find(c.media), std::string::npos) << jobs[0].options;
  }
}

// The dialog opens with the copies that the spool file's header asks for, and the copies
// confirmed are printed, each a document of its own, in one job: CUPS is asked for none of
// its own. Its record of the pages counts those of every copy of the two-page report.
TEST_F(GtkPrinterDialogTest, TheDialogShowsTheHeadersCopiesAndTheCopiesConfirmedPrint) {
  struct Case {
    const char* keys;  // before the OK
    std::size_t copies;
  };
  const Case cases[] = {{"", 2}, {"alt+s ctrl+a 3 Tab", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    PrivateCupsd cupsd;
    if (!cupsd.skip_reason().empty())
      GTEST_SKIP() << cupsd.skip_reason();
    auto environment = cupsd.ClientEnvironment();
    environment["LENTAR_PRINTER"] = "cups:a4q";  // the dialog opens on it
    RunningAgent agent = StartJob(environment, ".ti 2\r\nStrana 1\r\n\x0CStrana 2\r\n");
    ASSERT_TRUE(WaitUntilReady());
    ASSERT_TRUE(WaitUntilShows(kDialogTitle, "spin button '' = 2"))
        << desktop_->Describe(kDialogTitle);
    ASSERT_TRUE(Press(kDialogTitle, std::string(c.keys) + " Return"));
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(sandbox_.Exists("job.spl"));
    const auto jobs = cupsd.Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].copies, "1");
    EXPECT_EQ(jobs[0].options.find("copies"), std::string::npos) << jobs[0].options;
    EXPECT_NE(cupsd.PageLog().find("] total " + std::to_string(2 * c.copies) + " "),
              std::string::npos)
        << cupsd.PageLog();
  }
}

// The user's defaults for the queue (lpoptions) reach a job printed through the dialog too,
// where the dialog leaves them: the driver's PostScript says what it was set to.
TEST_F(GtkPrinterDialogTest, TheUsersDefaultsForTheQueueHoldUnderTheDialog) {
  PrivateCupsd cupsd;
  if (!cupsd.skip_reason().empty())
    GTEST_SKIP() << cupsd.skip_reason();
  std::filesystem::create_directory(sandbox_.PathOf(".cups"));
  sandbox_.WriteFile(".cups/lpoptions", "Dest a4q sides=two-sided-long-edge InputSlot=Manual\n");
  auto environment = cupsd.ClientEnvironment();
  environment["LENTAR_PRINTER"] = "cups:a4q";
  RunningAgent agent = StartJob(environment, "Strana 1\r\n\x0CStrana 2\r\n");
  ASSERT_TRUE(WaitUntilReady());
  ASSERT_TRUE(Press(kDialogTitle, "Return"));
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const auto jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  for (const char* feature : {"*Duplex DuplexNoTumble", "*InputSlot Manual"}) {
    EXPECT_NE(jobs[0].bytes.find(std::string("%%BeginFeature: ") + feature), std::string::npos)
        << feature << ": " << jobs[0].options;
  }
}

// Everything set in the dialog reaches the job: the queue's own options (two-sided on the
// Page Setup tab), the copies and the pages of the General tab (page 2, which the agent
// sends alone rather than as page-ranges): page 2 of each of the two copies.
TEST_F(GtkPrinterDialogTest, TheQueuesOptionsCopiesAndPagesReachTheJob) {
  PrivateCupsd cupsd;
  if (!cupsd.skip_reason().empty())
    GTEST_SKIP() << cupsd.skip_reason();
  auto environment = cupsd.ClientEnvironment();
  environment["LENTAR_PRINTER"] = "cups:a4q";  // the dialog opens on it
  RunningAgent agent = StartJob(environment, kThreePages);
  ASSERT_TRUE(WaitUntilReady());
  ASSERT_TRUE(Press(kDialogTitle,
                    "ctrl+Page_Down alt+w Down ctrl+Page_Up alt+e 2 alt+s ctrl+a 2 Tab alt+p"));
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const auto jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].copies, "1");
  EXPECT_NE(jobs[0].options.find("Duplex=DuplexNoTumble"), std::string::npos) << jobs[0].options;
  EXPECT_EQ(jobs[0].options.find("page-ranges"), std::string::npos) << jobs[0].options;
  EXPECT_NE(cupsd.PageLog().find("] total 2 "), std::string::npos) << cupsd.PageLog();
}

// The PDF printer writes the file named in the dialog, with the pages chosen.
TEST_F(GtkPrinterDialogTest, ThePdfPrinterWritesTheFileNamedWithThePagesChosen) {
  RunningAgent agent = StartJob({}, kThreePages);
  ASSERT_TRUE(WaitUntilReady());
  // The output file's button opens the file chooser.
  ASSERT_TRUE(Press(kDialogTitle, "Tab Tab space"));
  ASSERT_TRUE(Press(kFileChooserTitle, "ctrl+a c h o s e n period p d f Return"));
  // The dialog shows the file, in the directory of the file proposed under the home (the
  // sandbox), once the chooser has gone.
  ASSERT_TRUE(WaitUntilShows(kDialogTitle, "push button '~PDF/chosen.pdf'"))
      << desktop_->Describe(kDialogTitle);
  ASSERT_TRUE(Press(kDialogTitle, "alt+e 2 minus 3 alt+p"));
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(Listing(sandbox_.PathOf("PDF")), std::vector<std::string>{"chosen.pdf"});
  EXPECT_EQ(CommandOutput("pdftotext " + ShellQuoted(sandbox_.PathOf("PDF/chosen.pdf")) + " -"),
            "B\n\n\fC\n\n\f");
}

// A display named but not there is no desktop: the messages go to standard error, and the
// printer setup dialog counts as cancelled.
TEST(GtkPrinterDialog, ADisplayThatCannotBeOpenedCancelsTheJob) {
  Sandbox sandbox;
  sandbox.WriteSettings("97,0,0,0,1");
  const AgentResult result = sandbox.Print("A\r\n", {{"DISPLAY", sandbox.PathOf("no-display")}});
  EXPECT_EQ(result.err, "Lentar04: Tisk zrušen.\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(sandbox.Exists("job.spl"));
}

// On a Czech desktop the dialog is titled in Czech; cancelling it gives the host's own
// message, which is the same in every language.
TEST_F(GtkPrinterDialogTest, TheDialogsTitleIsInTheDesktopsLanguage) {
  sandbox_.WriteSettings("97,0,0,0,1");
  sandbox_.WriteFile("job.spl", "A\r\n");
  auto environment = AgentEnvironment();
  environment["CUPS_SERVER"] = sandbox_.PathOf("no-cupsd.sock");
  for (const auto& [name, value] : DesktopLanguage(kCzech))
    environment[name] = value;
  RunningAgent agent = sandbox_.Start({"$", sandbox_.SpoolPath()}, environment);
  ASSERT_TRUE(Press("Nastavení tisku", "Escape"));
  EXPECT_EQ(Answer("Lentar04", "Return"), MessageBox("Lentar04", "Tisk zrušen."));
  EXPECT_EQ(agent.Wait().exit_code, 0);
  EXPECT_TRUE(sandbox_.Exists("job.spl"));
}

}  // namespace
}  // namespace lentar::testing
