// The configuration files, end to end: the machine's and the user's, under the environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/archive_contents.h"
#include "tests/support/command_output.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;

// Runs the agent on a small spool file under varying machine and user configuration files and
// environments, and judges it from outside: by exit code, error text, the files printed and
// archived, and whether the spool file is left. Configure lays out the two files, Run writes the
// spool file and starts the agent, and MakeDirectories empties the output directories. The tests
// that loop over a table share one sandbox among their cases, so they call MakeDirectories and
// Configure before each run; otherwise the output or settings of one case would leak into the
// next.
constexpr char kUserFile[] = ".config/lentar/lentar.conf";

class ConfigurationFileTest : public ::testing::Test {
 protected:
  // The directory stays for the whole test: Configure removes and rewrites only the file in it.
  ConfigurationFileTest() { fs::create_directories(sandbox_.PathOf(".config/lentar")); }

  // Writes the machine's and the user's files; an empty text leaves the file out.
  void Configure(const std::string& machine, const std::string& user) const {
    // Both files go first, because an empty text writes nothing and would otherwise leave the
    // previous case's file in force.
    fs::remove(sandbox_.PathOf("machine.conf"));
    fs::remove(sandbox_.PathOf(kUserFile));
    if (!machine.empty())
      sandbox_.WriteFile("machine.conf", machine);
    if (!user.empty())
      sandbox_.WriteFile(kUserFile, user);
  }
  // Runs the job with no printer named, unless `environment` names one.
  AgentResult Run(const std::map<std::string, std::string>& environment = {}) const {
    // Written anew for each run, since a job that succeeds erases its spool file.
    sandbox_.WriteFile("job.spl", "Faktura 17\r\n");
    return sandbox_.Run({"$", sandbox_.SpoolPath()}, environment);
  }
  // The printers' directories "m", "u" and "e", made empty.
  void MakeDirectories() const {
    // "archive" is emptied as well, so that its listing and its journal hold nothing but the
    // current case's job.
    for (const char* name : {"m", "u", "e", "archive"}) {
      fs::remove_all(sandbox_.PathOf(name));
      fs::create_directory(sandbox_.PathOf(name));
    }
  }
  bool Printed(const std::string& file) const { return sandbox_.Exists(file); }

  Sandbox sandbox_;
};

// The machine's, the user's and the environment's printers write to different directories, so the
// place where job.pdf turns up tells which setting won.
TEST_F(ConfigurationFileTest, TheUserGoesOverTheMachineAndTheEnvironmentOverBoth) {
  const std::string m = "printer = pdf:" + sandbox_.PathOf("m") + "\n";
  const std::string u = "printer = pdf:" + sandbox_.PathOf("u") + "\n";
  struct Case {
    const char* name;
    std::string machine;
    std::string user;
    std::map<std::string, std::string> environment;
    const char* printed;  // where job.pdf is
  };
  // Settings combine key by key: a user's file with nothing but a paper leaves the machine's
  // printer in force, hence m/job.pdf. In the XDG_CONFIG_HOME case the usual user's file is
  // absent, so u/job.pdf can come only from the file under xdg. Tisk is not among the directories
  // that MakeDirectories makes.
  const std::vector<Case> cases = {
      {"machine", m, "", {}, "m/job.pdf"},
      {"user", "", u, {}, "u/job.pdf"},
      {"user over machine", m, u, {}, "u/job.pdf"},
      {"user's other key", m, "paper = letter\n", {}, "m/job.pdf"},
      {"environment over both",
       m,
       u,
       {{"LENTAR_PRINTER", "pdf:" + sandbox_.PathOf("e")}},
       "e/job.pdf"},
      {"XDG_CONFIG_HOME", m, "", {{"XDG_CONFIG_HOME", sandbox_.PathOf("xdg")}}, "u/job.pdf"},
      {"pdf-directory of the default printer", "pdf-directory = ~/Tisk\n", "", {}, "Tisk/job.pdf"},
      {"a printer's directory in the home directory", "printer = pdf:~/m\n", "", {}, "m/job.pdf"},
      {"the environment's printer in the home directory",
       m,
       "",
       {{"LENTAR_PRINTER", "pdf:~/e"}},
       "e/job.pdf"},
      // A script's LENTAR_PRINTER= sets nothing.
      {"the environment's printer set empty", m, "", {{"LENTAR_PRINTER", ""}}, "m/job.pdf"},
  };
  // Made once, outside the reach of Configure; the other cases do not point XDG_CONFIG_HOME here.
  fs::create_directories(sandbox_.PathOf("xdg/lentar"));
  sandbox_.WriteFile("xdg/lentar/lentar.conf", u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeDirectories();
    Configure(c.machine, c.user);
    const AgentResult result = Run(c.environment);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(Printed(c.printed));
    EXPECT_FALSE(sandbox_.Exists("job.spl"));
  }
}

TEST_F(ConfigurationFileTest, TheUsersPaperIsThatOfThePdfPrinter) {
  MakeDirectories();
  // The two keys come from different files: the printer from the machine's, the paper from the
  // user's, which replaces the machine's A5.
  Configure("printer = pdf:" + sandbox_.PathOf("m") + "\npaper = iso_a5_148x210mm\n",
            "paper = letter\n");
  const AgentResult result = Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Letter is 8.5 x 11 inches, at 72 points an inch 612 x 792; A5 would be about 420 x 595.
  EXPECT_NE(CommandOutput("pdfinfo " + ShellQuoted(sandbox_.PathOf("m/job.pdf")))
                .find("612 x 792 pts (letter)"),
            std::string::npos);
}

// A fault of the configuration stops the job before anything is printed, naming the file
// and the line; the spool file stays.
TEST_F(ConfigurationFileTest, AFaultIsAnErrorNamingTheFileAndTheLine) {
  const std::string machine = sandbox_.PathOf("machine.conf");
  const std::string user = sandbox_.PathOf(kUserFile);
  struct Case {
    std::string machine;
    std::string user;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"# the office\nprinter = pdf:/tmp\npapr = a4\n", "", machine + ":3: unknown key \"papr\""},
      {"printer = pdf:m\n", "", machine + ":1: the printer \"pdf:m\" names no absolute path"},
      {"printer = pdf:/tmp\n", "printer = lpt1\n",
       user + ":1: unknown printer \"lpt1\" (\"cups:lpt1\"?)"},
      {"printer = kancelar-a4\n", "",
       machine + ":1: unknown printer \"kancelar-a4\" (\"cups:kancelar-a4\"?)"},
      {"printer = tiskarna:kancelar-a4\n", "",
       machine + ":1: unknown printer \"tiskarna:kancelar-a4\""},
      {"", "pdf-margins = 6.35 mm\n",
       user + ":1: invalid pdf-margins \"6.35 mm\" (millimetres from 0 to 100: one value, or four "
              "for the top, right, bottom and left)"},
      {"paper = iso_a7_74x105mm\n", "pdf-margins = 40\n",
       user + ":1: the pdf-margins leave nothing of the paper \"iso_a7_74x105mm\" printable"},
      {"printer = pdf:" + sandbox_.PathOf("m") + "\npaper = custom_10x10mm\n", "",
       machine + ":2: the default margins leave nothing of the paper \"custom_10x10mm\" printable"},
      {"archive = ~/missing\n", "printer = pdf:" + sandbox_.PathOf("m") + "\n",
       "cannot keep the copy in the archive: cannot write a document into " +
           sandbox_.PathOf("missing") + ": No such file or directory"},
      {"archive = ~/missing\n", "printer = png:" + sandbox_.PathOf("m") + "\n",
       "cannot keep the copy in the archive: cannot write a document into " +
           sandbox_.PathOf("missing") + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MakeDirectories();
    Configure(c.machine, c.user);
    const AgentResult result = Run();
    EXPECT_EQ(result.exit_code, 1);
    // The whole error output is compared, so an additional warning or notice would fail the case
    // too.
    EXPECT_EQ(result.err, "Application Error: " + c.message + "\n");
    EXPECT_TRUE(sandbox_.Exists("job.spl"));
    // This matters most for the cases whose printer is valid and writes to m, such as the missing
    // archive: the archive must be tried before the first page is printed there.
    EXPECT_TRUE(Listing(sandbox_.PathOf("m")).empty());
  }
  // A file that cannot be read is one.
  Configure("", "");
  // Configure has just removed the file, so the path is free for a directory of the same name,
  // which can be opened but not read as a file.
  fs::create_directory(machine);
  const AgentResult result = Run();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "Application Error: " + machine + ": cannot be read: Is a directory\n");
  EXPECT_TRUE(sandbox_.Exists("job.spl"));
}

// The archive keeps one copy of every report printed, in PDF files with dated names: of a
// PDF printer the very files, of the PNG printer a PDF of its pages; of a report printed
// more than once, the documents of its first copy. Every job is a line of the journal.
TEST_F(ConfigurationFileTest, TheArchiveKeepsOneCopyOfEveryPrintedReport) {
  // The names in `archive` have # in place of digits, so they match on any day and at any time.
  // Their order counts, as whole vectors are compared.
  struct Case {
    const char* printer;
    const char* spool;
    const char* printed;  // the last document's first file
    std::vector<std::string> archive;
    int copies;
    int pages;
  };
  // In the last case three copies of two documents make six files, job.pdf to job-6.pdf, but the
  // archive keeps two, and the journal counts 3 copies and 2 pages: pages are those of one copy.
  // The literals are split after \x0c and \x18 because a hexadecimal escape takes in all hex
  // digits that follow, and the F and a of "Faktura" are such digits.
  const Case cases[] = {
      {"pdf:",
       ".ti2\r\nFaktura 17\r\n",
       "m/job-2.pdf",
       {"####/##/####-##-##_######_job.pdf"},
       2,
       1},
      {"png:",
       ".ti2\r\nFaktura 17\r\n",
       "m/job-2-1.png",
       {"####/##/####-##-##_######_job.pdf"},
       2,
       1},
      {"pdf:",
       "Faktura 17\r\n\x0c"
       "Faktura 17\r\n",
       "m/job.pdf",
       {"####/##/####-##-##_######_job.pdf"},
       1,
       2},
      // A copy of two documents: the control code 24 begins the second.
      {"pdf:",
       ".ti3\r\nFaktura 17\r\n\x18"
       "Faktura 17\r\n",
       "m/job-6.pdf",
       {"####/##/####-##-##_######_job.#.pdf", "####/##/####-##-##_######_job.pdf"},
       3,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.printer) + " " + c.spool);
    MakeDirectories();
    // The archive is set in the machine's file and the printer in the user's, so both files must
    // take effect in the same job.
    Configure("archive = " + sandbox_.PathOf("archive") + "\n",
              "printer = " + std::string(c.printer) + sandbox_.PathOf("m") + "\n");
    // The agent is started directly here, because the fixture's Run would overwrite this spool
    // file with its own single line.
    sandbox_.WriteFile("job.spl", c.spool);
    const AgentResult result = sandbox_.Run({"$", sandbox_.SpoolPath()});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(Printed(c.printed));
    EXPECT_EQ(ArchivedFiles(sandbox_.PathOf("archive")), c.archive);
    const auto entries = JournalEntries(sandbox_.PathOf("archive"));
    ASSERT_EQ(entries.size(), 1u);
    const archive::JournalEntry& entry = entries[0];
    EXPECT_EQ(entry.report, "job");
    EXPECT_EQ(entry.spool, sandbox_.SpoolPath());
    EXPECT_EQ(entry.destination, std::string(c.printer) + sandbox_.PathOf("m"));
    EXPECT_EQ(entry.copies, c.copies);
    EXPECT_EQ(entry.pages, c.pages);
    // Documents are counted for one copy, like the pages: 2 in the last case, not 6.
    EXPECT_EQ(entry.documents, static_cast<int>(c.archive.size()));
    EXPECT_EQ(entry.outcome, platform::JobOutcome::State::kPrinted);
    // Stops the test on a mismatch, since files[0] is read further down.
    ASSERT_EQ(entry.files.size(), c.archive.size());
    for (const archive::ArchivedFile& copy : entry.files) {
      SCOPED_TRACE(copy.path);
      // Holds for the PNG printer as well: its archived PDF must contain the report as text that
      // can be extracted, not just as a picture.
      EXPECT_NE(
          CommandOutput("pdftotext " + ShellQuoted(sandbox_.PathOf("archive/" + copy.path)) + " -")
              .find("Faktura 17"),
          std::string::npos);
    }
    // Only a PDF printer leaves a file that the archived one can equal byte for byte. The
    // journal's files[0] is expected to be the first document, whatever place its name has in the
    // directory listing.
    if (std::string(c.printer) == "pdf:") {
      EXPECT_EQ(sandbox_.ReadFile("archive/" + entry.files[0].path),
                sandbox_.ReadFile("m/job.pdf"));
      EXPECT_EQ(entry.output.front(), sandbox_.PathOf("m/job.pdf"));
    }
  }
}

}  // namespace
}  // namespace lentar::testing
