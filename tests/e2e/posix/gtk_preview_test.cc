// The preview window on a desktop, run by the real agent on a private X server: from the
// printer setup dialog's "Preview" ("Náhled"), and before every job with preview = always.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/archive_contents.h"
#include "tests/support/command_output.h"
#include "tests/support/desktop.h"
#include "tests/support/printer_dialog_texts.h"
#include "tests/support/private_cupsd.h"

namespace lentar::testing {
namespace {

constexpr char kPreviewTitle[] = "Náhled tisku";

// The options of a job that its client chose: those that the server gives every job (its
// identity and its times) left out.
std::string ChosenOptions(const std::string& options) {
  const std::regex server_given(R"((job-uuid|time-at-[a-z-]+|date-time-at-[a-z-]+)=\S*\s*)");
  return std::regex_replace(options, server_given, "");
}

class GtkPreviewTest : public DesktopTest {
 protected:
  // Starts a job of `spool` that asks for the printer when `ask_printer`, with the PDF
  // printer as the only one unless the variables of a print server are given, and with the
  // user's configuration `configuration`.
  RunningAgent StartJob(const std::string& spool, bool ask_printer = true,
                        const std::map<std::string, std::string>& variables = {},
                        const std::string& configuration = "") const {
    sandbox_.WriteSettings(ask_printer ? "97,0,0,0,1" : "97,0,0,0,0");
    std::filesystem::create_directories(sandbox_.PathOf("config/lentar"));
    sandbox_.WriteFile("config/lentar/lentar.conf", configuration);
    sandbox_.WriteFile("job.spl", spool);
    auto environment = AgentEnvironment();
    environment["XDG_CONFIG_HOME"] = sandbox_.PathOf("config");
    environment["CUPS_SERVER"] = sandbox_.PathOf("no-cupsd.sock");
    for (const auto& [variable, value] : variables)
      environment[variable] = value;
    return sandbox_.Start({"$", sandbox_.SpoolPath()}, environment);
  }
  // The dialog takes its OK, and its Preview, once it knows the printer chosen.
  bool WaitUntilReady() const { return WaitUntilShows(kDialogTitle, "push button 'Print'"); }
  // Types `keys` into the visible window without a title that is larger than a dot (GTK's
  // question); false when none appeared within 15 seconds.
  bool PressUntitled(const std::string& keys) const {
    for (int attempt = 0; attempt < 150; ++attempt) {
      std::istringstream windows(CommandOutput("xdotool search --onlyvisible --name '^$'"));
      for (std::string window; windows >> window;) {
        const WindowGeometry geometry = desktop_->Geometry(window);
        if (geometry.width > 100 && geometry.height > 50 &&
            geometry.width < Desktop::kScreenWidth) {
          desktop_->Press(window, keys);
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // Opens the preview from the dialog, with `keys` typed into the dialog before.
  bool OpenPreview(const std::string& keys = "") const {
    return WaitUntilReady() && Press(kDialogTitle, keys.empty() ? "alt+v" : keys + " alt+v") &&
           !desktop_->WaitForWindow(kPreviewTitle).empty();
  }
};

TEST_F(GtkPreviewTest, NahledShowsThePagesAndPagesOnAndZrusitCancels) {
  RunningAgent agent = StartJob(kThreePages);
  ASSERT_TRUE(OpenPreview());
  EXPECT_TRUE(WaitUntilShows(kPreviewTitle, "label 'Strana 1 z 3'"))
      << desktop_->Describe(kPreviewTitle);
  EXPECT_TRUE(WaitUntilShows(kPreviewTitle, "push button 'Zpět'"));
  ASSERT_TRUE(Press(kPreviewTitle, "Next"));
  EXPECT_TRUE(WaitUntilShows(kPreviewTitle, "label 'Strana 2 z 3'"));
  ASSERT_TRUE(Press(kPreviewTitle, "End"));
  EXPECT_TRUE(WaitUntilShows(kPreviewTitle, "label 'Strana 3 z 3'"));
  ASSERT_TRUE(Press(kPreviewTitle, "Prior Home"));
  EXPECT_TRUE(WaitUntilShows(kPreviewTitle, "label 'Strana 1 z 3'"));
  ASSERT_TRUE(Press(kPreviewTitle, "alt+u"));  // Zr_ušit
  EXPECT_EQ(Answer("Lentar04", "Return"), MessageBox("Lentar04", "Tisk zrušen."));
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(sandbox_.Exists("job.spl"));
}

// Escape and the preview's close box cancel as "Zrušit" does.
TEST_F(GtkPreviewTest, EscapeCancelsLikeZrusit) {
  RunningAgent agent = StartJob(kThreePages);
  ASSERT_TRUE(OpenPreview());
  ASSERT_TRUE(Press(kPreviewTitle, "Escape"));
  EXPECT_EQ(Answer("Lentar04", "Return"), MessageBox("Lentar04", "Tisk zrušen."));
  EXPECT_EQ(agent.Wait().exit_code, 0);
  EXPECT_TRUE(sandbox_.Exists("job.spl"));
}

// "Zpět" goes back to the dialog as it was left; its Print prints what was chosen.
TEST_F(GtkPreviewTest, ZpetReturnsToTheDialog) {
  RunningAgent agent = StartJob(kThreePages);
  ASSERT_TRUE(OpenPreview("alt+e 2 minus 3"));
  EXPECT_TRUE(WaitUntilShows(kPreviewTitle, "label 'Strana 1 z 2 (v sestavě strana 2)'"))
      << desktop_->Describe(kPreviewTitle);
  ASSERT_TRUE(Press(kPreviewTitle, "alt+z"));  // _Zpět
  ASSERT_TRUE(WaitUntilReady());
  ASSERT_TRUE(Press(kDialogTitle, "alt+p"));
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(CommandOutput("pdftotext " + ShellQuoted(sandbox_.PathOf("PDF/job.pdf")) + " -"),
            "B\n\n\fC\n\n\f");
}

// "Tisk" in the preview goes through what "Print" in the dialog asks first: whether the
// file of "Print to File" that exists is to be replaced. Declined, the dialog is back.
TEST_F(GtkPreviewTest, TiskAsksAsPrintDoesBeforeAFileIsReplaced) {
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "kept");
    std::filesystem::create_directories(sandbox_.PathOf("PDF"));
    sandbox_.WriteFile("PDF/job.pdf", "the report printed before");
    RunningAgent agent = StartJob(kThreePages);
    ASSERT_TRUE(OpenPreview());
    ASSERT_TRUE(Press(kPreviewTitle, "Return"));
    ASSERT_TRUE(PressUntitled(replace ? "Return" : "Escape"));
    if (!replace) {
      ASSERT_TRUE(WaitUntilReady());
      ASSERT_TRUE(Press(kDialogTitle, "Escape"));
      ASSERT_FALSE(Answer("Lentar04", "Return").empty());
    }
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(sandbox_.Exists("job.spl"), !replace);
    EXPECT_EQ(sandbox_.ReadFile("PDF/job.pdf") == "the report printed before", !replace);
  }
}

// What "Tisk" in the preview prints is the job that "Print" in the dialog prints: the same
// documents, pages and options, copies and chosen pages included. The agent sends only the
// pages chosen, which a raw queue such as cap would not select itself, and the journal
// counts those.
TEST_F(GtkPreviewTest, TiskInThePreviewMakesTheCupsJobOfTheDialogsPrint) {
  PrivateCupsd cupsd;
  if (!cupsd.skip_reason().empty())
    GTEST_SKIP() << cupsd.skip_reason();
  auto variables = cupsd.ClientEnvironment();
  variables["LENTAR_PRINTER"] = "cups:cap";
  // The pages 2 to 3, two copies.
  const std::string choice = "alt+e 2 minus 3 alt+s ctrl+a 2 Tab";
  std::filesystem::create_directories(sandbox_.PathOf("archive"));
  std::vector<CapturedJob> jobs;
  for (const bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "through the preview" : "from the dialog");
    RunningAgent agent =
        StartJob(kThreePages, true, variables, "archive = " + sandbox_.PathOf("archive") + "\n");
    if (preview) {
      ASSERT_TRUE(OpenPreview(choice));
      EXPECT_TRUE(WaitUntilShows(kPreviewTitle, "label 'Kopie: 2'"));
      EXPECT_TRUE(WaitUntilShows(kPreviewTitle, "label 'Cíl: cap'"));
      ASSERT_TRUE(Press(kPreviewTitle, "Return"));
    } else {
      ASSERT_TRUE(WaitUntilReady());
      ASSERT_TRUE(Press(kDialogTitle, choice + " alt+p"));
    }
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(sandbox_.Exists("job.spl"));
    // One job more on the server.
    const auto printed = cupsd.Jobs();
    ASSERT_EQ(printed.size(), jobs.size() + 1);
    jobs.push_back(printed.back());
  }
  // The documents differ in nothing but the time they were made.
  const std::regex date(R"(/CreationDate\(D:[^)]*\))");
  EXPECT_EQ(jobs[1].title, jobs[0].title);
  EXPECT_EQ(ChosenOptions(jobs[1].options), ChosenOptions(jobs[0].options));
  EXPECT_EQ(jobs[1].copies, jobs[0].copies);
  EXPECT_EQ(std::regex_replace(jobs[1].bytes, date, ""),
            std::regex_replace(jobs[0].bytes, date, ""));
  EXPECT_EQ(jobs[0].options.find("page-ranges"), std::string::npos) << jobs[0].options;
  // The first copy's document.
  sandbox_.WriteFile("copy.pdf", jobs[0].bytes.substr(0, jobs[0].bytes.find("%PDF-", 1)));
  EXPECT_EQ(CommandOutput("pdftotext " + ShellQuoted(sandbox_.PathOf("copy.pdf")) + " -"),
            "B\n\n\fC\n\n\f");
  const auto entries = JournalEntries(sandbox_.PathOf("archive"));
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& entry : entries) {
    EXPECT_EQ(entry.pages, 2);
    EXPECT_EQ(entry.copies, 2);
    EXPECT_EQ(entry.page_ranges, "");
  }
}

// With preview = always the preview comes before the job without the dialog: its "Tisk"
// prints on the printer the job prints on, and there is no dialog to go back to.
TEST_F(GtkPreviewTest, PreviewAlwaysShowsItWithoutTheDialog) {
  std::filesystem::create_directories(sandbox_.PathOf("out"));
  RunningAgent agent =
      StartJob(kThreePages, false, {{"LENTAR_PRINTER", "pdf:" + sandbox_.PathOf("out")}},
               "preview = always\n");
  ASSERT_TRUE(WaitUntilShows(kPreviewTitle, "label 'Strana 1 z 3'"));
  const std::string shown = desktop_->Describe(kPreviewTitle);
  EXPECT_EQ(shown.find("'Zpět'"), std::string::npos) << shown;
  EXPECT_NE(shown.find("label 'Cíl: " + sandbox_.PathOf("out") + "'"), std::string::npos) << shown;
  ASSERT_TRUE(Press(kPreviewTitle, "ctrl+p"));
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_FALSE(sandbox_.Exists("job.spl"));
  EXPECT_EQ(CommandOutput("pdftotext " + ShellQuoted(sandbox_.PathOf("out/job.pdf")) + " -"),
            "A\n\n\fB\n\n\fC\n\n\f");
}

// A page whose drawing reaches beyond the printable area is marked, and the pages so marked
// are counted.
TEST_F(GtkPreviewTest, APageWithALineBeyondThePrintableAreaIsMarked) {
  const std::string spool = "A\r\n\x0C" + std::string(150, 'W') + "\r\n\x0C" + "C\r\n";
  RunningAgent agent = StartJob(spool);
  ASSERT_TRUE(OpenPreview());
  EXPECT_TRUE(WaitUntilShows(kPreviewTitle, "label 'Stran mimo tisknutelnou oblast: 1'"))
      << desktop_->Describe(kPreviewTitle);
  const char kMark[] = "Tato strana přesahuje tisknutelnou oblast.";
  EXPECT_EQ(desktop_->Describe(kPreviewTitle).find(kMark), std::string::npos);
  ASSERT_TRUE(Press(kPreviewTitle, "Next"));
  EXPECT_TRUE(WaitUntilShows(kPreviewTitle, std::string("label '") + kMark + "'"));
  ASSERT_TRUE(Press(kPreviewTitle, "Next"));
  ASSERT_TRUE(WaitUntilShows(kPreviewTitle, "label 'Strana 3 z 3'"));
  EXPECT_EQ(desktop_->Describe(kPreviewTitle).find(kMark), std::string::npos);
  ASSERT_TRUE(Press(kPreviewTitle, "Escape"));
  ASSERT_FALSE(Answer("Lentar04", "Return").empty());
  agent.Wait();
}

// The preview reads the spool file again for each page it shows: a file gone meanwhile ends
// the job, once the window has closed, with the message that printing it would give.
TEST_F(GtkPreviewTest, AFileGoneWhileThePreviewIsShownEndsTheJobAsPrintingWould) {
  RunningAgent agent = StartJob(kThreePages);
  ASSERT_TRUE(OpenPreview());
  ASSERT_TRUE(WaitUntilShows(kPreviewTitle, "label 'Strana 1 z 3'"));
  std::filesystem::remove(sandbox_.SpoolPath());
  ASSERT_TRUE(Press(kPreviewTitle, "Next"));
  EXPECT_EQ(Answer("Lentar04", "Return"),
            MessageBox("Lentar04", "Chyba: Nemohu otevřít soubor " + sandbox_.SpoolPath()));
  EXPECT_EQ(agent.Wait().exit_code, 0);
}

// A display named but not there is no desktop: preview = always changes nothing.
TEST(GtkPreview, WithoutADisplayPreviewAlwaysChangesNothing) {
  Sandbox sandbox;
  std::filesystem::create_directories(sandbox.PathOf(".config/lentar"));
  sandbox.WriteFile(".config/lentar/lentar.conf", "preview = always\n");
  const AgentResult result = sandbox.Print("A\r\n", {{"DISPLAY", sandbox.PathOf("no-display")}});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.out.find("begin portrait"), std::string::npos) << result.out;
  EXPECT_FALSE(sandbox.Exists("job.spl"));
}

}  // namespace
}  // namespace lentar::testing
