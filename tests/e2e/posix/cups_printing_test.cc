#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/archive_contents.h"
#include "tests/support/command_output.h"
#include "tests/support/desktop_language.h"
#include "tests/support/pdf_check.h"
#include "tests/support/private_cupsd.h"

namespace lentar::testing {
namespace {

// What pdfinfo says of `pdf` on the line that starts with `field`, e.g. "Pages:".
std::string PdfInfo(const Sandbox& sandbox, const std::string& pdf, const std::string& field) {
  sandbox.WriteFile("job.pdf", pdf);
  const std::string info = CommandOutput("pdfinfo " + ShellQuoted(sandbox.PathOf("job.pdf")));
  const auto start = info.find(field);
  if (start == std::string::npos)
    return "";
  const auto value = info.find_first_not_of(' ', start + field.size());
  return info.substr(value, info.find('\n', value) - value);
}

std::string PdfText(const Sandbox& sandbox, const std::string& pdf) {
  sandbox.WriteFile("job.pdf", pdf);
  return CommandOutput("pdftotext " + ShellQuoted(sandbox.PathOf("job.pdf")) + " -");
}

// The file of the C library that the tests run with: one that loads, and has none of
// libcups's functions.
std::string CLibraryFile() {
  void* handle = ::dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
  link_map* map = nullptr;
  if (handle == nullptr || ::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0)
    return "";
  return map->l_name;
}

// Waits up to ten seconds for cap (and slowq) to have printed `count` jobs.
std::vector<CapturedJob> PrintedJobs(const PrivateCupsd& cupsd, std::size_t count) {
  for (int i = 0; i < 200 && cupsd.Jobs().size() < count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return cupsd.Jobs();
}

// Waits until the job of the sandbox's spool file has made its CUPS job (its record beside
// the spool file), and then a second, by which a report of a line is sent and watched.
void WaitIntoTheWatch(const Sandbox& sandbox) {
  for (int i = 0; i < 1000 && !sandbox.Exists(".job.spl.lentar-cups"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::seconds(1));
}

class CupsPrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cupsd.skip_reason().empty())
      GTEST_SKIP() << cupsd.skip_reason();
  }
  // The private server's clients, with the sandbox as their home, so that no lpoptions
  // of the user's reach them; LENTAR_PRINTER=`printer` unless that is empty.
  std::map<std::string, std::string> Environment(const std::string& printer = "") const {
    auto environment = cupsd.ClientEnvironment();
    environment["HOME"] = Home();
    if (!printer.empty())
      environment["LENTAR_PRINTER"] = printer;
    return environment;
  }
  std::string Home() const { return sandbox.dir().substr(0, sandbox.dir().size() - 1); }

  PrivateCupsd cupsd;
  Sandbox sandbox;
};

// The documents of a job captured on cap, whose device gets their bytes one after the other.
std::vector<std::string> Documents(const std::string& bytes) {
  std::vector<std::string> documents;
  for (auto start = bytes.find("%PDF-"); start != std::string::npos;) {
    const auto next = bytes.find("%PDF-", start + 1);
    documents.push_back(bytes.substr(start, next - start));
    start = next;
  }
  return documents;
}

// Every print job is one CUPS job named after the report, whatever its copies: a document
// for each copy. cap names no paper, so the documents are A4; a landscape document has
// landscape pages, and two form feeds make three pages.
TEST_F(CupsPrintingTest, EveryPrintJobIsOneCupsJobOfADocumentACopy) {
  struct Case {
    const char* name;
    const char* spool;
    std::size_t documents;
    const char* pages;
    const char* page_size;
  };
  const Case cases[] = {
      {"one copy, three pages",
       "Faktura 17\r\n\x0C"
       "Strana dva\r\n\x0C"
       "Konec\r\n",
       1, "3", "595.276 x 841.89 pts (A4)"},
      {"three copies", ".ti3\r\nFaktura 17\r\n", 3, "1", "595.276 x 841.89 pts (A4)"},
      {"landscape", "\x18\r\nFaktura 17\r\n", 1, "1", "841.89 x 595.276 pts (A4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = cupsd.Jobs().size();
    const AgentResult result = sandbox.Print(c.spool, Environment("cups:cap"));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(sandbox.Exists("job.spl"));
    const auto jobs = cupsd.Jobs();
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back().title, "job");
    EXPECT_EQ(jobs.back().copies, "1");
    const auto documents = Documents(jobs.back().bytes);
    ASSERT_EQ(documents.size(), c.documents);
    for (const std::string& document : documents) {
      EXPECT_EQ(PdfInfo(sandbox, document, "Pages:"), c.pages);
      EXPECT_EQ(PdfInfo(sandbox, document, "Page size:"), c.page_size);
      EXPECT_NE(PdfText(sandbox, document).find("Faktura 17"), std::string::npos);
      EXPECT_EQ(QpdfProblems(sandbox.PathOf("job.pdf")), "");  // the document's, as PdfText left it
    }
  }
}

// A raw queue names no margins, and passes the PDF on as it is: its pages keep the quarter
// of an inch of the agent's own PDF printer, so that no printer cuts off the first line or
// column.
TEST_F(CupsPrintingTest, ARawQueuesPagesKeepAQuarterInchFromTheEdges) {
  const AgentResult result = sandbox.Print("\xA7lu\x9Cou\x9Fk\xEC\r\n", Environment("cups:cap"));
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  sandbox.WriteFile("job.pdf", jobs[0].bytes);
  const std::string words =
      CommandOutput("pdftotext -bbox " + ShellQuoted(sandbox.PathOf("job.pdf")) + " -");
  const auto word = words.find("<word ");
  ASSERT_NE(word, std::string::npos) << words;
  double left = -1;
  double top = -1;
  ASSERT_EQ(std::sscanf(words.c_str() + word, "<word xMin=\"%lf\" yMin=\"%lf\"", &left, &top), 2);
  EXPECT_GE(left, 17) << words;
  EXPECT_GE(top, 17) << words;
}

// Through a queue's driver the documents of a job print as one job: the server counts the
// pages of both copies of a two-page report in it.
TEST_F(CupsPrintingTest, TheCopiesOfAReportPrintAsOneJobThroughTheDriver) {
  const AgentResult result =
      sandbox.Print(".ti 2\r\nStrana 1\r\n\x0CStrana 2\r\n", Environment("cups:a4q"));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const auto jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, "job");
  EXPECT_EQ(jobs[0].copies, "1");
  const std::string log = cupsd.PageLog();
  EXPECT_TRUE(log.starts_with("a4q ")) << log;
  EXPECT_NE(log.find(" " + std::to_string(jobs[0].id) + " ["), std::string::npos) << log;
  EXPECT_NE(log.find("] total 4 "), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// Every job asks for the paper that CUPS itself takes for the destination, and is drawn on
// it: the user's media (lpoptions) for the queue, else the driver's default page size. The
// driver's PostScript shows the paper it was given.
TEST_F(CupsPrintingTest, TheJobIsOnTheDestinationsDefaultPaper) {
  struct Case {
    const char* printer;  // empty: the default destination
    const char* lpoptions;
    const char* media;
    const char* page_size;  // of the driver's PostScript
  };
  const Case cases[] = {
      {"cups:a4q", "", "iso_a4_210x297mm", "%%PageBoundingBox: 0 0 595 842"},
      {"cups:ltq", "", "na_letter_8.5x11in", "%%PageBoundingBox: 0 0 612 792"},
      {"cups:ltq", "Dest ltq media=A4\n", "iso_a4_210x297mm", "%%PageBoundingBox: 0 0 595 842"},
      {"", "Default a4q\n", "iso_a4_210x297mm", "%%PageBoundingBox: 0 0 595 842"},
  };
  std::filesystem::create_directory(sandbox.PathOf(".cups"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.printer) + " " + c.lpoptions);
    sandbox.WriteFile(".cups/lpoptions", c.lpoptions);
    const std::size_t before = cupsd.Jobs().size();
    sandbox.WriteFile("job.spl", "Faktura 17\r\n");
    const AgentResult result = sandbox.Run({"$", sandbox.SpoolPath()}, Environment(c.printer));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const auto jobs = cupsd.Jobs();
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_NE(jobs.back().options.find(std::string("media=") + c.media), std::string::npos)
        << jobs.back().options;
    EXPECT_NE(jobs.back().bytes.find(c.page_size), std::string::npos);
    // The server's own record of the pages, with the media it printed them on.
    const std::string log = cupsd.PageLog();
    const auto line = log.find(" " + std::to_string(jobs.back().id) + " [");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_NE(log.substr(line, log.find('\n', line) - line).find(c.media), std::string::npos)
        << log;
  }
}

// The user's defaults for a queue (lpoptions) and the queue's own reach every job, as lp
// applies them, the user's over the queue's; but not the copies, which are the report's.
// The driver's PostScript of the two-page report says what it was set to.
TEST_F(CupsPrintingTest, TheUsersAndTheQueuesDefaultsReachTheJob) {
  struct Case {
    const char* name;
    const char* queue_default;  // set with lpadmin before the case, and kept
    const char* lpoptions;
    std::vector<const char*> features;
  };
  const Case cases[] = {
      {"the user's",
       "",
       "Dest a4q sides=two-sided-long-edge InputSlot=Manual copies=2\n",
       {"*Duplex DuplexNoTumble", "*InputSlot Manual"}},
      {"the queue's", "Duplex=DuplexTumble", "", {"*Duplex DuplexTumble", "*InputSlot Default"}},
      {"the user's over the queue's", "", "Dest a4q sides=one-sided\n", {"*Duplex None"}},
  };
  std::filesystem::create_directory(sandbox.PathOf(".cups"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.queue_default != '\0') {
      CommandOutput("CUPS_SERVER=" + ShellQuoted(cupsd.server()) + " lpadmin -p a4q -o " +
                    c.queue_default);
    }
    sandbox.WriteFile(".cups/lpoptions", c.lpoptions);
    const AgentResult result =
        sandbox.Print("Strana 1\r\n\x0CStrana 2\r\n", Environment("cups:a4q"));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const auto jobs = cupsd.Jobs();
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.back().copies, "1");
    for (const char* feature : c.features) {
      EXPECT_NE(jobs.back().bytes.find(std::string("%%BeginFeature: ") + feature),
                std::string::npos)
          << feature;
    }
  }
}

// The queue shows whose report a job is: lpq lists it under the report's name while the
// user's default holds it in the queue, which is no failure.
TEST_F(CupsPrintingTest, TheQueueListsTheJobUnderTheReportsName) {
  std::filesystem::create_directory(sandbox.PathOf(".cups"));
  sandbox.WriteFile(".cups/lpoptions", "Dest cap job-hold-until=indefinite\n");
  sandbox.WriteFile("Faktura-17.spl", ".ti 2\r\nFaktura 17\r\n");
  const AgentResult result =
      sandbox.Run({"$", sandbox.PathOf("Faktura-17.spl")}, Environment("cups:cap"));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_FALSE(sandbox.Exists("Faktura-17.spl"));
  const std::string queue = CommandOutput("CUPS_SERVER=" + ShellQuoted(cupsd.server()) +
                                          " HOME=" + ShellQuoted(Home()) + " lpq -P cap");
  EXPECT_NE(queue.find(" Faktura-17 "), std::string::npos) << queue;
  EXPECT_EQ(std::count(queue.begin(), queue.end(), '\n'), 3) << queue;  // one job
}

// Each document of the one job is named after the report and its copy, as the server keeps
// it in the job's record.
TEST_F(CupsPrintingTest, EachDocumentIsNamedAfterTheReportAndItsCopy) {
  sandbox.WriteFile("UCTY.spl", ".ti 3\r\nÚčty\r\n");
  const AgentResult result =
      sandbox.Run({"$", sandbox.PathOf("UCTY.spl")}, Environment("cups:cap"));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  ASSERT_EQ(PrintedJobs(cupsd, 1).size(), 1u);
  const std::string record = cupsd.JobRecord(cupsd.Jobs()[0].id, "UCTY (3/3)");
  for (const char* name : {"UCTY (1/3)", "UCTY (2/3)", "UCTY (3/3)"})
    EXPECT_NE(record.find(name), std::string::npos) << name;
}

// The configuration's archive keeps a copy of every report the queue printed or holds in a
// stopped queue, the very bytes it was sent of the first copy, and a line of the journal for
// every job: the CUPS job and what CUPS said of it, the copies, the outcome. A job that the
// queue does not print leaves the line of its failure and no copy; an archive that cannot
// take a copy stops the job before anything is printed.
TEST_F(CupsPrintingTest, TheArchiveKeepsACopyAndALineOfEveryJob) {
  struct Case {
    const char* what;
    const char* printer;
    const char* archive;
    const char* spool;
    int exit_code;
    std::vector<std::string> archived;  // the files made by this job
    const char* outcome;                // of the job's line; null for none
    const char* said;                   // what the line says CUPS said, or its message
    int copies;
  };
  const std::string file = "####/##/####-##-##_######_job";
  const Case cases[] = {
      {"one copy",
       "cups:cap",
       "archive",
       "Faktura 17\r\n",
       0,
       {file + ".pdf"},
       "printed",
       "completed",
       1},
      {"two copies",
       "cups:cap",
       "archive",
       ".ti 2\r\nFaktura 17\r\n",
       0,
       {file + ".pdf"},
       "printed",
       "completed",
       2},
      {"a second document (code 24)",
       "cups:cap",
       "archive",
       "Faktura 17\r\n\x18Strana 2\r\n",
       0,
       {file + ".#.pdf", file + ".pdf"},
       "printed",
       "completed",
       1},
      {"a failed one",
       "cups:failq",
       "archive",
       ".ti 2\r\nFaktura 17\r\n",
       1,
       {},
       "failed",
       "aborted (simulated device failure)",
       2},
      {"a stopped queue",
       "cups:disabledq",
       "archive",
       "Faktura 17\r\n",
       0,
       {file + ".pdf"},
       "waiting in a stopped queue",
       ", the queue stopped (paused)",
       1},
      {"an archive that is not there",
       "cups:cap",
       "missing",
       "Faktura 17\r\n",
       1,
       {},
       nullptr,
       "",
       0},
  };
  std::filesystem::create_directories(sandbox.PathOf(".config/lentar"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(sandbox.PathOf("archive"));
    std::filesystem::create_directory(sandbox.PathOf("archive"));
    sandbox.WriteFile(".config/lentar/lentar.conf", std::string("archive = ~/") + c.archive + "\n");
    const std::size_t before = cupsd.Jobs().size();
    const AgentResult result = sandbox.Print(c.spool, Environment(c.printer));
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(sandbox.Exists("job.spl"), c.exit_code != 0);
    EXPECT_EQ(ArchivedFiles(sandbox.PathOf("archive")), c.archived);
    // A job that waits in its queue has not reached the device.
    const bool printed = c.outcome != nullptr && std::string(c.outcome) == "printed";
    const auto jobs = cupsd.Jobs();
    ASSERT_EQ(jobs.size(), before + (printed ? 1 : 0));
    const auto entries = JournalEntries(sandbox.PathOf("archive"));
    ASSERT_EQ(entries.size(), c.outcome != nullptr ? 1u : 0u);
    if (c.outcome == nullptr)
      continue;
    const archive::JournalEntry& entry = entries[0];
    EXPECT_EQ(archive::OutcomeName(entry.outcome), c.outcome);
    EXPECT_EQ(entry.destination, c.printer);
    EXPECT_EQ(entry.copies, c.copies);
    EXPECT_GT(entry.cups_job, 0);
    const std::string said =
        entry.outcome == platform::JobOutcome::State::kFailed ? entry.message : entry.cups_state;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    if (c.exit_code == 0 && !printed) {
      const std::string queue = std::string(c.printer).substr(5);
      EXPECT_NE(CommandOutput("CUPS_SERVER=" + ShellQuoted(cupsd.server()) + " lpstat -o " + queue)
                    .find(queue + "-" + std::to_string(entry.cups_job) + " "),
                std::string::npos);
    }
    if (printed) {
      EXPECT_EQ(entry.cups_job, jobs.back().id);
      ASSERT_EQ(entry.files.size(), c.archived.size());
      const auto documents = Documents(jobs.back().bytes);
      for (std::size_t i = 0; i < entry.files.size(); ++i)
        EXPECT_EQ(sandbox.ReadFile("archive/" + entry.files[i].path), documents[i]);
    }
  }
}

TEST_F(CupsPrintingTest, WithoutAChoiceTheDefaultDestinationPrints) {
  sandbox.WriteFile("job.spl", "Faktura 17\r\n");
  const AgentResult result = sandbox.Run({"$", sandbox.SpoolPath()}, Environment());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  ASSERT_EQ(cupsd.Jobs().size(), 1u);
  EXPECT_NE(PdfText(sandbox, cupsd.Jobs()[0].bytes).find("Faktura 17"), std::string::npos);
  EXPECT_FALSE(sandbox.Exists("PDF/job.pdf"));
}

TEST_F(CupsPrintingTest, WithoutAPrintServerTheDefaultIsAPdfFileInHome) {
  cupsd.Stop();
  sandbox.WriteFile("job.spl", "Faktura 17\r\n");
  const AgentResult result = sandbox.Run({"$", sandbox.SpoolPath()}, Environment());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // One line: why there is no CUPS printer, and the file.
  EXPECT_TRUE(result.err.starts_with("lentar: no CUPS printer (the print server at " +
                                     cupsd.server() + " cannot be reached: Connection refused)"))
      << result.err;
  EXPECT_TRUE(result.err.ends_with("); printed to the PDF file " + Home() + "/PDF/job.pdf\n"))
      << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
  EXPECT_NE(PdfText(sandbox, sandbox.ReadFile("PDF/job.pdf")).find("Faktura 17"),
            std::string::npos);
}

// The PDF files of a job without a printer are the ones its line of the archive names, as
// its notice does.
TEST_F(CupsPrintingTest, WithoutAPrintServerTheArchiveNamesThePdfFilesWritten) {
  cupsd.Stop();
  std::filesystem::create_directories(sandbox.PathOf(".config/lentar"));
  std::filesystem::create_directory(sandbox.PathOf("archive"));
  sandbox.WriteFile(".config/lentar/lentar.conf", "archive = ~/archive\n");
  sandbox.WriteFile("job.spl", "Faktura 17\r\n\x18Strana 2\r\n");
  const AgentResult result = sandbox.Run({"$", sandbox.SpoolPath()}, Environment());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::vector<std::string> files{Home() + "/PDF/job.pdf", Home() + "/PDF/job-2.pdf"};
  EXPECT_TRUE(
      result.err.ends_with("; printed to the PDF files " + files[0] + ", " + files[1] + "\n"))
      << result.err;
  const auto entries = JournalEntries(sandbox.PathOf("archive"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].destination, "pdf:" + Home() + "/PDF");
  EXPECT_EQ(entries[0].output, files);
  ASSERT_EQ(entries[0].files.size(), 2u);
  EXPECT_EQ(sandbox.ReadFile("archive/" + entries[0].files[1].path),
            sandbox.ReadFile("PDF/job-2.pdf"));
}

TEST_F(CupsPrintingTest, WithoutItsLibraryCupsIsNotUsedAndTheDefaultIsAPdfFileInHome) {
  // The loader finds a libcups that cannot serve before the system's: a file that is no
  // library, or a library without CUPS's functions.
  struct Case {
    const char* what;
    std::string library;  // empty for the file that is no library
    const char* why;
  };
  const Case cases[] = {
      {"no library", "", "the CUPS library cannot be loaded: "},
      {"a library without CUPS's functions", CLibraryFile(), "libcups.so.2 lacks cupsAddOption"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(sandbox.PathOf("lib"));
    std::filesystem::remove_all(sandbox.PathOf("PDF"));
    std::filesystem::create_directory(sandbox.PathOf("lib"));
    if (c.library.empty())
      sandbox.WriteFile("lib/libcups.so.2", "");
    else
      std::filesystem::create_symlink(c.library, sandbox.PathOf("lib/libcups.so.2"));
    auto environment = Environment();
    environment["LD_LIBRARY_PATH"] = sandbox.PathOf("lib");
    sandbox.WriteFile("job.spl", "Faktura 17\r\n");
    AgentResult result = sandbox.Run({"$", sandbox.SpoolPath()}, environment);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(result.err.starts_with(std::string("lentar: no CUPS printer (") + c.why))
        << result.err;
    EXPECT_TRUE(sandbox.Exists("PDF/job.pdf"));

    environment["LENTAR_PRINTER"] = "cups:cap";
    sandbox.WriteFile("job.spl", "Faktura 18\r\n");
    result = sandbox.Run({"$", sandbox.SpoolPath()}, environment);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(std::string("CUPS destination \"cap\": ") + c.why), std::string::npos)
        << result.err;
    EXPECT_TRUE(sandbox.Exists("job.spl"));
  }
  EXPECT_TRUE(cupsd.Jobs().empty());
}

// The job is not printed: the generic report names the destination and the reason, and the
// spool file stays for printing again.
TEST_F(CupsPrintingTest, AJobCupsDoesNotAcceptIsAnErrorThatKeepsTheSpoolFile) {
  struct Case {
    const char* printer;
    bool stop_server;
    const char* reason;
  };
  const Case cases[] = {
      {"cups:no-such-queue", false, "The printer or class does not exist."},
      {"cups:closedq", false, "the job was refused: "},
      {"cups:failq", false, "aborted (simulated device failure)"},
      // A device reached only after the usual watch still fails the job.
      {"cups:connq", false, "aborted (simulated device failure)"},
      {"cups:cap", true,
       "cannot be reached: Connection refused"},  // last: the server stays stopped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    if (c.stop_server)
      cupsd.Stop();
    const AgentResult result = sandbox.Print("Faktura 17\r\n", Environment(c.printer));
    EXPECT_EQ(result.exit_code, 1);
    const std::string queue = std::string(c.printer).substr(5);
    EXPECT_TRUE(result.err.starts_with("Application Error: CUPS destination \"" + queue + "\": "))
        << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    EXPECT_TRUE(sandbox.Exists("job.spl"));
  }
  EXPECT_TRUE(cupsd.Jobs().empty());
}

// On a Czech desktop the generic report says what happened and what to do, and then the
// reason, which is all it says in the C locale: the exit code, the spool file kept and
// nothing printed are the same.
TEST_F(CupsPrintingTest, AJobCupsDoesNotAcceptIsExplainedInTheDesktopsLanguage) {
  const std::string no_archive = sandbox.PathOf("no-archive");
  struct Case {
    const char* printer;
    std::string configuration;
    bool stop_server;
    std::string czech;   // the explanation
    std::string reason;  // how the reason begins
  };
  const Case cases[] = {
      {"cups:neni", "", false,
       "Tiskárna „neni“ neexistuje. Zkontrolujte název tiskárny v nastavení (printer = …).",
       "CUPS destination \"neni\": The printer or class does not exist."},
      {"cups:closedq", "", false,
       "Tiskárna „closedq“ teď nepřijímá úlohy. Požádejte správce, aby příjem úloh znovu "
       "povolil.",
       "CUPS destination \"closedq\": the job was refused: "},
      {"cups:failq", "", false,
       "Tiskárna „failq“ sestavu nevytiskla: úlohu kvůli chybě ukončila. Zkontrolujte tiskárnu "
       "(papír, toner, kabel, napájení) a sestavu vytiskněte znovu.",
       "CUPS destination \"failq\": job "},
      {"cups:cap", "archive = " + no_archive + "\n", false,
       "Kopii sestavy nelze uložit do archivu " + no_archive +
           ", a proto se sestava nevytiskla. Zkontrolujte, že složka existuje a lze do ní "
           "zapisovat, nebo se obraťte na správce.",
       "cannot keep the copy in the archive: cannot write a document into " + no_archive},
      // Last: the server stays stopped.
      {"cups:cap", "", true,
       "Tiskový server " + cupsd.server() +
           " není dostupný. Zkontrolujte, že běží a že je tento počítač připojen k síti.",
       "CUPS destination \"cap\": the print server at " + cupsd.server() + " cannot be reached: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.czech);
    if (c.stop_server)
      cupsd.Stop();
    sandbox.WriteFile("machine.conf", c.configuration);
    auto environment = Environment(c.printer);
    for (const auto& [name, value] : DesktopLanguage("C"))
      environment[name] = value;
    const AgentResult in_c = sandbox.Print("Faktura 17\r\n", environment);
    for (const auto& [name, value] : DesktopLanguage(kCzech))
      environment[name] = value;
    const AgentResult in_czech = sandbox.Print("Faktura 17\r\n", environment);
    for (const AgentResult& result : {in_c, in_czech}) {
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_TRUE(sandbox.Exists("job.spl"));
    }
    EXPECT_TRUE(in_c.err.starts_with("Application Error: " + c.reason)) << in_c.err;
    EXPECT_EQ(std::count(in_c.err.begin(), in_c.err.end(), '\n'), 1) << in_c.err;
    // (GTK, which finds no display, may say so first.)
    EXPECT_NE(in_czech.err.find("Application Error: " + c.czech + "\n\n" + c.reason),
              std::string::npos)
        << in_czech.err;
  }
  EXPECT_TRUE(cupsd.Jobs().empty());
}

// A report sent to a queue that was stopped (out of paper) waits in it: the job ends as
// printed, its spool file erased and the archive's copy kept, and says so once; the report
// prints once the queue is started again.
TEST_F(CupsPrintingTest, AReportForAStoppedQueueWaitsInItAndPrintsOnceTheQueueIsStarted) {
  const std::string server = "CUPS_SERVER=" + ShellQuoted(cupsd.server()) + " ";
  CommandOutput(server + "cupsdisable -r " + ShellQuoted("Došel papír") + " cap");
  sandbox.WriteFile("machine.conf", "archive = " + sandbox.PathOf("archive") + "\n");
  std::filesystem::create_directory(sandbox.PathOf("archive"));
  struct Case {
    const char* locale;
    const char* report;
    std::string line;
  };
  const Case cases[] = {
      {"C", "faktura",
       "lentar: The report faktura waits in the queue of the printer cap: The printer is "
       "stopped: Došel papír. The report prints when the printer is started again.\n"},
      {kCzech, "výkaz",
       "lentar: Sestava výkaz čeká ve frontě tiskárny cap: Tiskárna je zastavena: Došel papír. "
       "Sestava se vytiskne, až bude tiskárna znovu spuštěna.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const std::string spool = std::string(c.report) + ".spl";
    sandbox.WriteFile(spool, std::string("Sestava ") + c.locale + "\r\n");
    auto environment = Environment("cups:cap");
    for (const auto& [name, value] : DesktopLanguage(c.locale))
      environment[name] = value;
    const AgentResult result = sandbox.Run({"$", sandbox.PathOf(spool)}, environment);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, c.line);
    EXPECT_FALSE(sandbox.Exists(spool));
    // The archive keeps the report's copy, and its line says where the report waits.
    const auto entries = JournalEntries(sandbox.PathOf("archive"));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().report, c.report);
    EXPECT_EQ(archive::OutcomeName(entries.back().outcome), "waiting in a stopped queue");
    ASSERT_EQ(entries.back().files.size(), 1u);
    EXPECT_TRUE(sandbox.Exists("archive/" + entries.back().files[0].path));
  }
  EXPECT_EQ(JournalEntries(sandbox.PathOf("archive")).size(), 2u);
  EXPECT_EQ(CommandOutput(server + "lpstat -o cap | wc -l"), "2\n");
  EXPECT_TRUE(cupsd.Jobs().empty());

  CommandOutput(server + "cupsenable cap");
  for (int i = 0; i < 200 && cupsd.Jobs().size() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_NE(PdfText(sandbox, jobs[0].bytes).find("Sestava C"), std::string::npos);
  EXPECT_NE(PdfText(sandbox, jobs[1].bytes).find(std::string("Sestava ") + kCzech),
            std::string::npos);
}

}  // namespace
}  // namespace lentar::testing

namespace lentar::testing {
namespace {

// A print server restarted while the job is watched takes the job up again and prints it:
// the job is never a failure then. It ends as printed once the server tells it so, or, where
// the server does not tell within the watch, as not confirmed, with the spool file kept and
// the clerk told that it may still print; the journal says which.
TEST_F(CupsPrintingTest, APrintServerRestartedDuringTheWatchIsNoFailure) {
  sandbox.WriteFile("machine.conf", "archive = " + sandbox.PathOf("archive") + "\n");
  std::filesystem::create_directory(sandbox.PathOf("archive"));
  sandbox.WriteFile("job.spl", "Faktura 17\r\n");
  RunningAgent agent = sandbox.Start({"$", sandbox.SpoolPath()}, Environment("cups:slowq"));
  WaitIntoTheWatch(sandbox);
  cupsd.Restart();
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const auto entries = JournalEntries(sandbox.PathOf("archive"));
  ASSERT_EQ(entries.size(), 1u);
  const std::string outcome(archive::OutcomeName(entries[0].outcome));
  if (sandbox.Exists("job.spl")) {
    EXPECT_EQ(outcome, "not confirmed");
    EXPECT_NE(result.err.find("has not confirmed the report job"), std::string::npos) << result.err;
  } else {
    EXPECT_EQ(outcome, "printed");
  }
  const auto jobs = PrintedJobs(cupsd, 1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(PdfText(sandbox, jobs[0].bytes).find("Faktura 17"), std::string::npos);
}

// A print server that goes away during the watch and does not come back: the job's end
// cannot be learnt, which is no failure. It is not confirmed: the clerk is told that it may
// still print, the journal says so, and the spool file and its record stay for a retry to
// take the job up.
TEST_F(CupsPrintingTest, AJobWhoseServerWentAwayDuringTheWatchIsNotConfirmed) {
  sandbox.WriteFile("machine.conf", "archive = " + sandbox.PathOf("archive") + "\n");
  std::filesystem::create_directory(sandbox.PathOf("archive"));
  sandbox.WriteFile("job.spl", "Faktura 17\r\n");
  RunningAgent agent = sandbox.Start({"$", sandbox.SpoolPath()}, Environment("cups:slowq"));
  WaitIntoTheWatch(sandbox);
  cupsd.Stop();
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("lentar: The printer slowq has not confirmed the report job: The "
                            "print server did not say whether job "),
            std::string::npos)
      << result.err;
  EXPECT_TRUE(sandbox.Exists("job.spl"));
  EXPECT_TRUE(sandbox.Exists(".job.spl.lentar-cups"));
  const auto entries = JournalEntries(sandbox.PathOf("archive"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(archive::OutcomeName(entries[0].outcome), "not confirmed");
  EXPECT_NE(entries[0].cups_state.find("no answer ("), std::string::npos) << entries[0].cups_state;
}

// SIGTERM, SIGINT or SIGHUP while the job is watched ends it at once and consistently: the
// job is cancelled before its device has taken it and the spool file kept, and nothing
// prints.
TEST_F(CupsPrintingTest, ATerminationSignalDuringTheWatchCancelsTheJobAndKeepsTheSpool) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal));
    sandbox.WriteFile("job.spl", "Faktura 17\r\n");
    RunningAgent agent = sandbox.Start({"$", sandbox.SpoolPath()}, Environment("cups:slowq"));
    WaitIntoTheWatch(sandbox);
    ASSERT_EQ(::kill(agent.pid(), signal), 0);
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 128 + signal) << result.err;
    EXPECT_TRUE(sandbox.Exists("job.spl"));
    // The job cancelled, a retry has nothing to take up.
    EXPECT_FALSE(sandbox.Exists(".job.spl.lentar-cups"));
  }
  // slowq would have printed each within three seconds.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_TRUE(cupsd.Jobs().empty());
}

}  // namespace
}  // namespace lentar::testing

namespace lentar::testing {
namespace {

// SIGKILL, which no code of the job sees, while the job is watched: the next job of the same
// report takes the CUPS job up instead of printing the report again, watches it to its end
// and erases the spool file; the report prints once.
TEST_F(CupsPrintingTest, AfterAJobKilledDuringTheWatchTheNextTakesItsCupsJobUp) {
  sandbox.WriteFile("job.spl", "Faktura 17\r\n");
  RunningAgent killed = sandbox.Start({"$", sandbox.SpoolPath()}, Environment("cups:slowq"));
  WaitIntoTheWatch(sandbox);
  ASSERT_EQ(::kill(killed.pid(), SIGKILL), 0);
  EXPECT_EQ(killed.Wait().exit_code, 128 + SIGKILL);
  ASSERT_TRUE(sandbox.Exists("job.spl"));
  const AgentResult next = sandbox.Run({"$", sandbox.SpoolPath()}, Environment("cups:slowq"));
  EXPECT_EQ(next.exit_code, 0) << next.err;
  EXPECT_FALSE(sandbox.Exists("job.spl"));
  // Had the report been sent again, slowq would print its second job three seconds after.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  const auto jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(PdfText(sandbox, jobs[0].bytes).find("Faktura 17"), std::string::npos);
  EXPECT_FALSE(sandbox.Exists(".job.spl.lentar-cups"));
}

// SIGKILL while the job still sends its documents: CUPS holds the part it got, waiting for
// the rest. The next job of the same report cancels that part and sends the report anew,
// so that the part never prints and nothing of it stays in the queue.
TEST_F(CupsPrintingTest, AfterAJobKilledWhileSendingTheNextCancelsWhatItSent) {
  std::string report;
  for (int i = 0; i < 100000; ++i)
    report += "Strana " + std::to_string(i) + "\r\n\x0C";
  sandbox.WriteFile("job.spl", report);
  RunningAgent killed = sandbox.Start({"$", sandbox.SpoolPath()}, Environment("cups:cap"));
  // The CUPS job is made with the first document, whose pages are sent as they are drawn.
  for (int i = 0; i < 200 && !sandbox.Exists(".job.spl.lentar-cups"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(sandbox.Exists(".job.spl.lentar-cups"));
  ASSERT_EQ(::kill(killed.pid(), SIGKILL), 0);
  EXPECT_EQ(killed.Wait().exit_code, 128 + SIGKILL);
  const std::string server = "CUPS_SERVER=" + ShellQuoted(cupsd.server()) + " ";
  EXPECT_NE(CommandOutput(server + "lpstat -o cap"), "");
  const AgentResult next = sandbox.Run({"$", sandbox.SpoolPath()}, Environment("cups:cap"));
  EXPECT_EQ(next.exit_code, 0) << next.err;
  EXPECT_FALSE(sandbox.Exists("job.spl"));
  EXPECT_EQ(CommandOutput(server + "lpstat -o cap"), "");
  EXPECT_EQ(PrintedJobs(cupsd, 1).size(), 1u);
}

}  // namespace
}  // namespace lentar::testing
