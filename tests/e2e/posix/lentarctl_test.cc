// lentarctl, the administrator's tool, run as an administrator runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/archive_contents.h"
#include "tests/support/command_output.h"
#include "tests/support/private_cupsd.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;

// Relative to the sandbox, which is also the home directory of the programs run in it: "~/out" in
// this file comes out as sandbox_.PathOf("out") in the archive list below.
constexpr char kUserFile[] = ".config/lentar/lentar.conf";

// Holds what the tests share: one sandbox with the user's configuration, the archive and its
// journal, and the directory the PDF files go to. A test fills the archive by running the real
// agent, then runs lentarctl on what the agent left, so the journal read here is one the agent
// wrote and not one made up for the test.
class LentarctlTest : public ::testing::Test {
 protected:
  // The directories are made in the constructor, not in SetUp, because LentarctlCupsTest overrides
  // SetUp without calling this class's. They have to be there before any command runs: check
  // counts a missing archive or printer's directory as a fault.
  LentarctlTest() {
    fs::create_directories(sandbox_.PathOf(".config/lentar"));
    fs::create_directories(sandbox_.PathOf("archive"));
    fs::create_directories(sandbox_.PathOf("out"));
  }
  // Prints `spool` as the report `name` on pdf:out, into the archive.
  void PrintIntoTheArchive(const std::string& name, const std::string& spool) const {
    // Replaces the whole user file, so a test that wants other settings writes them after its last
    // call of this. The printer named here stays in force afterwards, which is why the reprints
    // below give --printer.
    sandbox_.WriteFile(kUserFile, "archive = ~/archive\nprinter = pdf:~/out\n");
    sandbox_.WriteFile(name + ".spl", spool);
    const AgentResult result = sandbox_.Run({"$", sandbox_.PathOf(name + ".spl")});
    // A failed ASSERT leaves only this function and the calling test goes on, so callers check the
    // number of entries or jobs before they index into them.
    ASSERT_EQ(result.exit_code, 0) << result.err;
  }
  // The lines come without their newlines, and the newline that ends the file adds no empty line
  // after the last.
  std::vector<std::string> JournalLines() const {
    std::vector<std::string> lines;
    std::istringstream text(sandbox_.ReadFile("archive/journal.jsonl"));
    for (std::string line; std::getline(text, line);)
      lines.push_back(line);
    return lines;
  }
  // Puts back the newline that JournalLines took off each line, so writing its result unchanged
  // restores the journal. Replaces the file and does not append to it.
  void WriteJournal(const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines)
      text += line + "\n";
    sandbox_.WriteFile("archive/journal.jsonl", text);
  }

  Sandbox sandbox_;
};

TEST_F(LentarctlTest, SaysHowItIsUsedAndItsVersion) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    const char* out;  // the beginning of standard output
    const char* err;  // the beginning of standard error
  };
  // A command line that cannot be understood exits with 2. Commands that are understood but fail
  // exit with 1, as the tests below expect.
  const Case cases[] = {
      {{"--help"}, 0, "Usage: lentarctl COMMAND [OPTION...]\n", ""},
      {{"--version"}, 0, "lentarctl 0.1.0\n", ""},
      {{}, 2, "", "lentarctl: no command\nUsage: lentarctl"},
      {{"$", "job.spl"}, 2, "", "lentarctl: not a command: $\nUsage: lentarctl"},
      {{"check", "--verbose", "1"}, 2, "", "lentarctl: not a command: check\n"},
      {{"archive", "list", "--since"}, 2, "", "lentarctl: an option without its value\n"},
      {{"archive", "list", "--since", "Tuesday"},
       2,
       "",
       "lentarctl: not a date (YYYY-MM-DD): Tuesday\n"},
      {{"reprint", "first"},
       2,
       "",
       "lentarctl: not a line of the journal (a number from 1): first\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments[0]);
    const AgentResult result = sandbox_.RunCtl(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code);
    // Only the beginning is compared, and every text starts with the empty one: a case with ""
    // here leaves that stream unchecked.
    EXPECT_TRUE(result.out.starts_with(c.out)) << result.out;
    EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
  }
}

// check reads the files as the agent would: what every key is and where it came from, or
// every fault with its file and line.
TEST_F(LentarctlTest, CheckSaysWhereEveryKeyCameFromOrWhatIsWrong) {
  // The expected texts are put together from these full paths, since check names an origin as
  // PATH:LINE.
  const std::string machine = sandbox_.PathOf("machine.conf");
  const std::string user = sandbox_.PathOf(kUserFile);
  struct Case {
    const char* what;
    // An empty text means that the file is not written at all, so check sees it as missing and not
    // as empty.
    std::string machine;
    std::string user;
    std::map<std::string, std::string> environment;
    int exit_code;
    std::vector<std::string> said;  // each somewhere in standard output
  };
  // Each case has its own pair of files and its own environment. In the case of the margins, A7 is
  // 74 mm wide and two margins of 40 mm take 80, so nothing is left across the page; the fault is
  // put on the line of pdf-margins, not on that of the paper.
  const std::vector<Case> cases = {
      {"good files",
       "printer = pdf:~/out\npaper = A4\n",
       "archive = ~/archive\n",
       {},
       0,
       {machine + "\n", user + "\n", "  printer = pdf:~/out\n      from " + machine + ":1\n",
        "  paper = A4\n      from " + machine + ":2\n",
        "  archive = ~/archive\n      from " + user + ":1\n",
        "  pdf-margins = 6.35\n      the default\n", "No faults.\n"}},
      {"the environment over the files",
       "printer = cups:kancelar-a4\n",
       "",
       {{"LENTAR_PRINTER", "pdf:" + sandbox_.PathOf("out")}},
       0,
       {"  printer = pdf:" + sandbox_.PathOf("out") +
            "\n      from the environment, LENTAR_PRINTER\n",
        user + " (not there)\n"}},
      {"bad files",
       "printer = kancelar-a4\npapr = a4\n",
       "paper = a11\narchive = ~/missing\n",
       {},
       1,
       {"Faults:\n", "  " + machine + ":2: unknown key \"papr\"\n",
        "  " + user + ":1: unknown paper \"a11\" (a paper is a0 to a10",
        "  " + machine + ":1: unknown printer \"kancelar-a4\" (\"cups:kancelar-a4\"?)\n",
        "  " + user + ":2: the archive " + sandbox_.PathOf("missing") + " is not there\n"}},
      {"the native agent that lentar.exe under Wine hands its jobs to",
       "",
       "",
       {{"LENTAR_NATIVE_AGENT", LENTAR_BINARY}},
       0,
       {"\nlentar.exe under Wine hands its jobs to " LENTAR_BINARY ".\n"}},
      {"no native agent for lentar.exe under Wine",
       "",
       "",
       {{"LENTAR_NATIVE_AGENT", sandbox_.PathOf("nowhere/lentar")}},
       0,
       {"\nlentar.exe under Wine prints every job itself: " + sandbox_.PathOf("nowhere/lentar") +
        " is not installed.\n"}},
      {"margins that leave nothing printable",
       "paper = a7\npdf-margins = 40\n",
       "",
       {},
       1,
       {"  " + machine + ":2: the pdf-margins leave nothing of the paper \"a7\" printable\n"}},
      {"a key given twice in a file, whose last line is taken",
       "printer = cups:kancelar-a4\npaper = a5\nprinter = cups:sklad\n",
       "",
       {},
       1,
       {"  printer = cups:sklad\n      from " + machine + ":3\n",
        "  " + machine + ":3: the key \"printer\" is given again, after " + machine +
            ":1; this line is taken\n"}},
      // The queue is asked for as a job would ask for it, of no print server here.
      {"a variable set empty, which is not set",
       "printer = cups:kancelar-a4\n",
       "",
       {{"LENTAR_PRINTER", ""}},
       1,
       {"  printer = cups:kancelar-a4\n      from " + machine + ":1\n",
        "  " + machine + ":1: CUPS destination \"kancelar-a4\": the print server at "}},
      {"a printer's directory that is not there",
       "printer = pdf:~/nowhere\n",
       "",
       {},
       1,
       {"  " + machine + ":1: the printer's directory " + sandbox_.PathOf("nowhere") +
        " is not there\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sandbox serves all the cases, so a file left by the case before would add its keys and
    // faults to this one. Removing a file that is not there is no error.
    fs::remove(machine);
    fs::remove(user);
    if (!c.machine.empty())
      sandbox_.WriteFile("machine.conf", c.machine);
    if (!c.user.empty())
      sandbox_.WriteFile(kUserFile, c.user);
    const AgentResult result = sandbox_.RunCtl({"check"}, c.environment);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.out << result.err;
    // Each text is looked for by itself, so the order in which they appear is not checked here;
    // the end of the test does that.
    for (const std::string& said : c.said)
      EXPECT_NE(result.out.find(said), std::string::npos) << said << "\nin\n" << result.out;
  }
  // The faults in the order of their files and lines, whoever found them.
  sandbox_.WriteFile("machine.conf", "printer = kancelar-a4\npapr = a4\n");
  // The same files as in the case "bad files": the unknown printer, the unknown key, the unknown
  // paper and the missing archive, which are to come out in just that order.
  sandbox_.WriteFile(kUserFile, "paper = a11\narchive = ~/missing\n");
  const std::string out = sandbox_.RunCtl({"check"}).out;
  std::size_t last = 0;
  for (const std::string& origin : {machine + ":1:", machine + ":2:", user + ":1:", user + ":2:"}) {
    // The search begins at the heading, past the part that lists the keys and their origins.
    // Without the heading the inner find gives npos, the outer one then finds nothing, and the
    // ASSERT fails.
    const std::size_t at = out.find("  " + origin, out.find("Faults:\n"));
    ASSERT_NE(at, std::string::npos) << origin << "\nin\n" << out;
    EXPECT_GT(at, last) << origin << "\nin\n" << out;
    last = at;
  }
}

TEST_F(LentarctlTest, ArchiveListShowsTheJobsOfADayAndAReport) {
  PrintIntoTheArchive("Faktura", ".ti 2\r\nFaktura 17\r\n");
  // A \x escape takes every hexadecimal digit that follows it. It ends after 18 only because "S"
  // is none; a text beginning with A to F would need its literal split there.
  PrintIntoTheArchive("TISK", "Tisk\r\n\x18Strana 2\r\n");
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> reports;  // in the order listed
  };
  // The name is matched whatever its case: "tisk" finds TISK. An option's value may follow as the
  // next argument or after "=", and a list with no jobs in it is still a success.
  const Case cases[] = {
      {{"archive", "list"}, {"Faktura", "TISK"}},
      {{"archive", "list", "--name", "tisk"}, {"TISK"}},
      {{"archive", "list", "--since", "2000-01-01"}, {"Faktura", "TISK"}},
      {{"archive", "list", "--since=2999-01-01"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const AgentResult result = sandbox_.RunCtl(c.arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> reports;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream split(line);
      // An empty field between two tabs is kept, but getline gives none after a tab that ends the
      // line, so the count of eight also requires the last field to have something in it.
      for (std::string field; std::getline(split, field, '\t');)
        fields.push_back(field);
      // Has to stop the test, as the fields are taken by their index next.
      ASSERT_EQ(fields.size(), 8u) << line;
      reports.push_back(fields[3]);
      EXPECT_EQ(fields[4], "pdf:" + sandbox_.PathOf("out"));
    }
    EXPECT_EQ(reports, c.reports);
  }
  // The tabs on both sides make these whole fields. The first report has ".ti 2" and comes out as
  // two copies of one page; the second, divided by \x18, as two pages in two documents. Singular
  // and plural are checked with them.
  const AgentResult all = sandbox_.RunCtl({"archive", "list"});
  EXPECT_NE(all.out.find("\t1 page, 1 document, 2 copies\tprinted\t"), std::string::npos)
      << all.out;
  EXPECT_NE(all.out.find("\t2 pages, 2 documents, 1 copy\tprinted\t"), std::string::npos)
      << all.out;
}

// verify names what is missing, changed or inserted, and fails; an archive as it was
// written passes.
TEST_F(LentarctlTest, ArchiveVerifyCatchesEveryChange) {
  PrintIntoTheArchive("a", "A\r\n");
  PrintIntoTheArchive("b", "B\r\n");
  PrintIntoTheArchive("c", "C\r\n");
  // The untouched state, from which every case below starts. The lambdas refer to these variables
  // and do not copy them, so they have to outlive the cases.
  const std::vector<std::string> lines = JournalLines();
  const std::vector<archive::JournalEntry> entries = JournalEntries(sandbox_.PathOf("archive"));
  ASSERT_EQ(entries.size(), 3u);
  const std::string pdf = sandbox_.ReadFile("archive/" + entries[1].files[0].path);
  struct Case {
    const char* what;
    std::function<void()> tamper;
    const char* said;
  };
  const Case cases[] = {
      {"nothing", [] {},
       "the journal's 3 lines and 3 files are as they were written, each line after the one "
       "before it; seal 3-"},
      {"a changed byte in a PDF",
       [&] {
         std::string changed = pdf;
         // Flips one bit in the middle of the file. Its length stays the same, so only a look at
         // the contents can tell.
         changed[changed.size() / 2] ^= 1;
         sandbox_.WriteFile("archive/" + entries[1].files[0].path, changed);
       },
       " (line 2) was changed\n"},
      {"an edited line",
       [&] {
         std::vector<std::string> edited = lines;
         edited[0].replace(edited[0].find("\"copies\":1"), 10, "\"copies\":2");
         WriteJournal(edited);
       },
       "line 2 was not written after line 1: line 1 was changed"},
      {"a removed line",
       [&] {
         // The third line now stands second, directly after a line it was not written after. The
         // break in the chain is one trace of the removal; the next case looks for the other, the
         // PDF of "b" that no line names any more.
         WriteJournal({lines[0], lines[2]});
       },
       "line 2 was not written after line 1: line 1 was changed, or lines were removed"},
      {"a removed line, its copy left",
       [&] {
         WriteJournal({lines[0], lines[2]});
       },
       "is in no line of the journal: its line, before line 2, was removed\n"},
      {"an inserted line",
       [&] {
         WriteJournal({lines[0], lines[0], lines[1], lines[2]});
       },
       "line 2 was not written after line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both the journal and the PDF are put back before each case, or the damage of one would be
    // found in the next. A new case that touches another file has to have it restored here too.
    WriteJournal(lines);
    sandbox_.WriteFile("archive/" + entries[1].files[0].path, pdf);
    c.tamper();
    const AgentResult result = sandbox_.RunCtl({"archive", "verify"});
    // The exit code hangs on the name of the first case, so renaming it means changing it here.
    // The std::string makes this a comparison of the texts and not of two pointers.
    EXPECT_EQ(result.exit_code, std::string(c.what) == "nothing" ? 0 : 1) << result.out;
    EXPECT_NE(result.out.find(c.said), std::string::npos) << result.out;
  }
}

// The test page is a report of the agent's: one page of the printer's, its spool file
// erased, its text the page's.
TEST_F(LentarctlTest, TestPagePrintsOnePageOfThePrinter) {
  // The office's archive, which the page is no report of: it keeps neither a copy nor a line.
  sandbox_.WriteFile(kUserFile, "archive = ~/archive\npdf-margins = 6.35\n");
  // The file names no printer, so the page can reach out/ only through the option. With its
  // margins A4 keeps 297 - 2 x 6.35 = 284.3 mm of its height, or 11.19 inches, which holds 67
  // whole lines at six to the inch.
  const AgentResult result =
      sandbox_.RunCtl({"test-page", "--printer", "pdf:" + sandbox_.PathOf("out")});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(Listing(sandbox_.PathOf("out")), std::vector<std::string>{"test-page.pdf"});
  EXPECT_EQ(Listing(sandbox_.PathOf("archive")), std::vector<std::string>{});
  const std::string pdf = sandbox_.PathOf("out/test-page.pdf");
  const std::string info = CommandOutput("pdfinfo " + ShellQuoted(pdf));
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  // The text is read back out of the PDF, so the accented letters must be there as characters and
  // not only as shapes.
  const std::string text = CommandOutput("pdftotext " + ShellQuoted(pdf) + " -");
  EXPECT_NE(text.find("lentar - zkušební strana"), std::string::npos) << text;
  EXPECT_NE(text.find("ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"), std::string::npos) << text;
  // The last line the page holds: 66 lines of six to the inch on A4 less its margins.
  EXPECT_NE(result.out.find("(67 lines)"), std::string::npos) << result.out;
  // "~/" is the home directory on the command line as in the configuration.
  fs::create_directory(sandbox_.PathOf("Sestavy"));
  const AgentResult home = sandbox_.RunCtl({"test-page", "--printer", "pdf:~/Sestavy"});
  EXPECT_EQ(home.exit_code, 0) << home.err;
  EXPECT_EQ(Listing(sandbox_.PathOf("Sestavy")), std::vector<std::string>{"test-page.pdf"});
  // A printer that is none fails the page as it would fail a job.
  const AgentResult unknown = sandbox_.RunCtl({"test-page", "--printer", "kancelar-a4"});
  // The command line itself is well formed, so this is 1 and not the 2 of a usage error.
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_NE(unknown.err.find("unknown printer \"kancelar-a4\" (\"cups:kancelar-a4\"?)"),
            std::string::npos)
      << unknown.err;
}

// Adds a CUPS server of the test's own to the sandbox, so that queues can be asked for and printed
// to without the machine's printers.
class LentarctlCupsTest : public LentarctlTest {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running, so the bodies can take it that the
    // server is there.
    if (!cupsd_.skip_reason().empty())
      GTEST_SKIP() << cupsd_.skip_reason();
  }
  PrivateCupsd cupsd_;
};

// The queue that the configuration names is asked for as a job asks for it: one the server
// does not have, or a server that does not answer, is a fault naming the queue where it is
// named.
TEST_F(LentarctlCupsTest, CheckAsksForTheQueueThatTheConfigurationNames) {
  const std::string user = sandbox_.PathOf(kUserFile);
  // Taken once, while the server runs, and used again after Stop(), so that the last check asks
  // the same server and finds it gone.
  auto environment = cupsd_.ClientEnvironment();
  sandbox_.WriteFile(kUserFile, "printer = cups:cap\n");
  const AgentResult found = sandbox_.RunCtl({"check"}, environment);
  EXPECT_EQ(found.exit_code, 0) << found.out << found.err;
  EXPECT_NE(found.out.find("\nNo faults.\n"), std::string::npos) << found.out;
  sandbox_.WriteFile(kUserFile, "printer = cups:neni\n");
  const AgentResult unknown = sandbox_.RunCtl({"check"}, environment);
  EXPECT_EQ(unknown.exit_code, 1) << unknown.out << unknown.err;
  EXPECT_NE(unknown.out.find("  " + user + ":1: "), std::string::npos) << unknown.out;
  EXPECT_NE(unknown.out.find("\"neni\""), std::string::npos) << unknown.out;
  // Back to the queue that was found at first, so that the stopped server is the only thing left
  // to fail the check.
  sandbox_.WriteFile(kUserFile, "printer = cups:cap\n");
  cupsd_.Stop();
  const AgentResult down = sandbox_.RunCtl({"check"}, environment);
  EXPECT_EQ(down.exit_code, 1) << down.out << down.err;
  EXPECT_NE(down.out.find("  " + user + ":1: "), std::string::npos) << down.out;
  EXPECT_NE(down.out.find("cannot be reached"), std::string::npos) << down.out;
}

// A report printed again from the archive reaches the queue as the very bytes archived,
// and the reprint is a line of the journal of its own.
TEST_F(LentarctlCupsTest, ReprintSendsTheArchivedPdfAsItIs) {
  // Two documents, so the archive keeps two PDF files for this one line of the journal.
  PrintIntoTheArchive("Faktura", "Faktura 17\r\n\x18Strana 2\r\n");
  auto environment = cupsd_.ClientEnvironment();
  const AgentResult result =
      sandbox_.RunCtl({"reprint", "1", "--printer", "cups:cap"}, environment);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto jobs = cupsd_.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, "Faktura");
  const std::vector<archive::JournalEntry> entries = JournalEntries(sandbox_.PathOf("archive"));
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_EQ(entries[0].files.size(), 2u);
  // Both files go out in one CUPS job, one after the other in the order of the journal's line,
  // with nothing added between them.
  EXPECT_EQ(jobs[0].bytes, sandbox_.ReadFile("archive/" + entries[0].files[0].path) +
                               sandbox_.ReadFile("archive/" + entries[0].files[1].path));
  // Lines of the journal are counted from 1, while entries is indexed from 0: this is entries[0].
  EXPECT_EQ(entries[1].reprint_of, 1);
  EXPECT_EQ(entries[1].destination, "cups:cap");
  EXPECT_EQ(entries[1].cups_job, jobs[0].id);
  EXPECT_EQ(entries[1].outcome, platform::JobOutcome::State::kPrinted);
  // The reprint's line names the copy already kept; no second one is made.
  EXPECT_EQ(entries[1].files[0].path, entries[0].files[0].path);
  EXPECT_NE(result.out.find("printed again on cups:cap, CUPS job "), std::string::npos)
      << result.out;
  // The new line has to continue the chain, and a file named by two lines must not count as a
  // fault.
  EXPECT_EQ(sandbox_.RunCtl({"archive", "verify"}).exit_code, 0);

  // A copy changed since, or a line without one, is not printed.
  const std::string path = "archive/" + entries[0].files[0].path;
  // One blank at the end is enough to make it another file than the one archived.
  sandbox_.WriteFile(path, sandbox_.ReadFile(path) + " ");
  const AgentResult changed =
      sandbox_.RunCtl({"reprint", "1", "--printer", "cups:cap"}, environment);
  EXPECT_EQ(changed.exit_code, 1);
  EXPECT_NE(changed.err.find("is not the copy that line 1 names"), std::string::npos)
      << changed.err;
  // 9 is a number a journal could have, so it is no usage error as "first" is, but this journal
  // has only two lines.
  EXPECT_EQ(sandbox_.RunCtl({"reprint", "9"}, environment).exit_code, 1);
  // Still the one job from before: neither of the refused reprints got as far as the queue.
  EXPECT_EQ(cupsd_.Jobs().size(), 1u);
}

// A reprint that a stopped queue accepted waits in it, as the agent's jobs do, and its line
// and lentarctl say so.
TEST_F(LentarctlCupsTest, AReprintOnAStoppedQueueWaitsThere) {
  PrintIntoTheArchive("Faktura", "Faktura 17\r\n");
  const AgentResult result =
      sandbox_.RunCtl({"reprint", "1", "--printer", "cups:disabledq"}, cupsd_.ClientEnvironment());
  // Waiting in the queue counts as success, as the server has accepted the job.
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("printed again on cups:disabledq, CUPS job "), std::string::npos)
      << result.out;
  EXPECT_TRUE(result.out.ends_with(", waiting in a stopped queue\n")) << result.out;
  const std::vector<archive::JournalEntry> entries = JournalEntries(sandbox_.PathOf("archive"));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].outcome, platform::JobOutcome::State::kWaitingInStoppedQueue);
  EXPECT_GT(entries[1].cups_job, 0);
  // Nothing has been printed, so the job number above is what shows that the queue took the job.
  EXPECT_TRUE(cupsd_.Jobs().empty());
}

}  // namespace
}  // namespace lentar::testing
