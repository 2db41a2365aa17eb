// The archive's journal under load and under attack: many jobs at once, a full disk in the
// archive, and signals while a job appends its line.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "archive/journal.h"
#include "archive/journal_verification.h"
#include "system/posix/unique_fd.h"
#include "tests/support/agent_run.h"
#include "tests/support/archive_contents.h"
#include "tests/support/private_cupsd.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A desktop of the office: an agent of its own, writing into the shared archive.
class Desktop {
 public:
  explicit Desktop(const std::string& archive) {
    sandbox_.WriteFile("machine.conf", "archive = " + archive + "\n");
    fs::create_directory(sandbox_.PathOf("out"));
  }
  RunningAgent Start(const std::string& spool) const {
    sandbox_.WriteFile("job.spl", spool);
    return sandbox_.Start({"$", sandbox_.SpoolPath()},
                          {{"LENTAR_PRINTER", "pdf:" + sandbox_.PathOf("out")}});
  }
  const Sandbox& sandbox() const { return sandbox_; }

 private:
  Sandbox sandbox_;
};

class ArchiveJournalTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(archive_); }

  Sandbox shared_;
  const std::string archive_ = shared_.PathOf("archive");
};

// Fifty desktops print into one archive at once: every job is a line of its own, whole,
// linked to the one before it, and every copy is there with its hash.
TEST_F(ArchiveJournalTest, FiftyJobsAtOnceLeaveAVerifiedChain) {
  constexpr int kJobs = 50;
  std::vector<std::unique_ptr<Desktop>> desktops;
  std::vector<RunningAgent> agents;
  for (int i = 0; i < kJobs; ++i)
    desktops.push_back(std::make_unique<Desktop>(archive_));
  for (int i = 0; i < kJobs; ++i)
    agents.push_back(
        desktops[static_cast<std::size_t>(i)]->Start("Faktura " + std::to_string(i) + "\r\n"));
  for (RunningAgent& agent : agents) {
    const AgentResult result = agent.Wait(300);
    EXPECT_EQ(result.exit_code, 0) << result.err;
  }
  const archive::Verification verification = archive::VerifyArchive(archive_);
  EXPECT_EQ(verification.problems, std::vector<std::string>{});
  EXPECT_TRUE(verification.notes.empty());
  EXPECT_EQ(verification.lines, kJobs);
  EXPECT_EQ(verification.files, kJobs);
  // The jobs of one second and name took numbers of their own.
  std::set<std::string> files;
  for (const archive::JournalEntry& entry : JournalEntries(archive_)) {
    ASSERT_EQ(entry.files.size(), 1u);
    EXPECT_TRUE(files.insert(entry.files[0].path).second) << entry.files[0].path;
  }
}

// A job that waits for the journal's lock while another holds it (a stopped lentarctl, an
// administrator's script): a termination signal ends it at once, as SIGKILL does, leaving
// neither a line nor a copy under a name, and its spool; a lock held on fails the job
// after kLockWait, with the reason.
TEST_F(ArchiveJournalTest, AJobWaitingForTheLockEndsBySignalOrAfterAWhile) {
  struct Case {
    int signal;  // 0: none, the lock is held on
    std::chrono::seconds within;
  };
  const Case cases[] = {{SIGTERM, 2s}, {SIGKILL, 2s}, {0, archive::kLockWait + 10s}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal == 0 ? "none" : ::strsignal(c.signal));
    fs::remove_all(archive_);
    fs::create_directory(archive_);
    const system::UniqueFd journal(
        ::open(archive::JournalPath(archive_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    ASSERT_TRUE(journal);
    ASSERT_EQ(::flock(journal.fd(), LOCK_EX), 0);
    Desktop desktop(archive_);
    RunningAgent agent = desktop.Start("Faktura 17\r\n");
    // The document is delivered before the job appends its line.
    while (!desktop.sandbox().Exists("out/job.pdf"))
      std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(300ms);
    const auto signalled = std::chrono::steady_clock::now();
    if (c.signal != 0) {
      ASSERT_EQ(::kill(agent.pid(), c.signal), 0);
    }
    const AgentResult result = agent.Wait(static_cast<int>(c.within.count()));
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, c.within);
    ::flock(journal.fd(), LOCK_UN);
    if (c.signal != 0) {
      EXPECT_EQ(result.exit_code, 128 + c.signal);
    } else {
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_NE(result.err.find("another program held its lock 30 s"), std::string::npos)
          << result.err;
    }
    EXPECT_TRUE(desktop.sandbox().Exists("job.spl"));
    const archive::Verification verification = archive::VerifyArchive(archive_);
    EXPECT_EQ(verification.problems, std::vector<std::string>{});
    EXPECT_EQ(verification.lines, 0);
    EXPECT_EQ(verification.files, 0);
  }
}

// Jobs killed at random moments, some while they append: the journal stays a chain of whole
// lines, each naming its copy; a job killed between naming its copy and writing its line
// leaves a file that no line names, and nothing else.
TEST_F(ArchiveJournalTest, JobsKilledAtRandomLeaveWholeLines) {
  constexpr int kJobs = 24;
  std::vector<std::unique_ptr<Desktop>> desktops;
  std::vector<RunningAgent> agents;
  for (int i = 0; i < kJobs; ++i) {
    desktops.push_back(std::make_unique<Desktop>(archive_));
    agents.push_back(desktops.back()->Start("Faktura 17\r\n"));
  }
  for (int i = 0; i < kJobs; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(7 * (i % 5)));
    ::kill(agents[static_cast<std::size_t>(i)].pid(), i % 2 == 0 ? SIGTERM : SIGKILL);
  }
  int printed = 0;
  for (RunningAgent& agent : agents)
    printed += agent.Wait(300).exit_code == 0 ? 1 : 0;
  const archive::Verification verification = archive::VerifyArchive(archive_);
  for (const std::string& problem : verification.problems)
    EXPECT_TRUE(problem.ends_with("is in no line of the journal: it was inserted")) << problem;
  EXPECT_GE(verification.lines, printed);
  EXPECT_LE(verification.lines, kJobs);
}

// A job that CUPS has printed, SIGTERM while it waits for the journal's lock: the job is
// recorded and its spool file erased before the signal ends it, so that a retry does not
// print the report again.
class PrintedJobArchiveTest : public ArchiveJournalTest {
 protected:
  void SetUp() override {
    ArchiveJournalTest::SetUp();
    if (!cupsd_.skip_reason().empty())
      GTEST_SKIP() << cupsd_.skip_reason();
  }

  PrivateCupsd cupsd_;
  Sandbox sandbox_;
};

TEST_F(PrintedJobArchiveTest, ASignalAfterThePrintRecordsTheJobAndErasesTheSpool) {
  sandbox_.WriteFile("machine.conf", "archive = " + archive_ + "\n");
  const system::UniqueFd journal(
      ::open(archive::JournalPath(archive_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  ASSERT_TRUE(journal);
  ASSERT_EQ(::flock(journal.fd(), LOCK_EX), 0);
  auto environment = cupsd_.ClientEnvironment();
  environment["LENTAR_PRINTER"] = "cups:cap";
  sandbox_.WriteFile("job.spl", "Faktura 17\r\n");
  RunningAgent agent = sandbox_.Start({"$", sandbox_.SpoolPath()}, environment);
  for (int i = 0; i < 200 && cupsd_.Jobs().empty(); ++i)
    std::this_thread::sleep_for(50ms);
  ASSERT_EQ(cupsd_.Jobs().size(), 1u);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(::kill(agent.pid(), SIGTERM), 0);
  std::this_thread::sleep_for(300ms);
  ::flock(journal.fd(), LOCK_UN);
  const AgentResult result = agent.Wait();
  EXPECT_EQ(result.exit_code, 128 + SIGTERM);
  EXPECT_FALSE(sandbox_.Exists("job.spl"));
  const archive::Verification verification = archive::VerifyArchive(archive_);
  EXPECT_EQ(verification.problems, std::vector<std::string>{});
  EXPECT_EQ(verification.lines, 1);
  EXPECT_EQ(verification.files, 1);
}

// The full disk of an archive on a disk of its own, as a limit on the size of the agent's
// files: the queue's output is no file of the agent's.
class FullArchiveTest : public ArchiveJournalTest {
 protected:
  void SetUp() override {
    ArchiveJournalTest::SetUp();
    if (!cupsd_.skip_reason().empty())
      GTEST_SKIP() << cupsd_.skip_reason();
  }
  // Runs a job on `printer` with files of at most `limit` bytes.
  AgentResult PrintWithLimit(rlim_t limit, const std::string& printer) {
    sandbox_.WriteFile("machine.conf", "archive = " + archive_ + "\n");
    auto environment = cupsd_.ClientEnvironment();
    environment["LENTAR_PRINTER"] = printer;
    // Past the limit a write fails instead of ending the process.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit new_limit = old_limit;
    new_limit.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &new_limit);
    AgentResult result = sandbox_.Print("Faktura 17\r\n", environment);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    return result;
  }

  PrivateCupsd cupsd_;
  Sandbox sandbox_;
};

TEST_F(FullArchiveTest, ACopyOrALineThatDoesNotFitFailsTheJob) {
  // A journal already longer than the limit, whose copy would fit.
  std::string journal;
  {
    Desktop first(archive_);
    ASSERT_EQ(first.Start("Faktura 1\r\n").Wait().exit_code, 0);
    std::ifstream file(archive::JournalPath(archive_));
    std::getline(file, journal);
  }
  struct Case {
    const char* what;
    rlim_t limit;
    std::size_t journal_lines;  // made before the job
    const char* error;
    bool to_files;  // printed on pdf:, whose files are delivered before the line is written
  };
  const Case cases[] = {
      {"the copy", 1024, 1, "cannot keep the copy in the archive: cannot write a document into ",
       false},
      {"the line", 64 * 1024, 0, "cannot keep the copy in the archive: cannot write the journal ",
       false},
      {"the line of a job on pdf:", 64 * 1024, 0,
       "cannot keep the copy in the archive: cannot write the journal ", true},
  };
  fs::create_directory(sandbox_.PathOf("out"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.journal_lines == 0) {
      // Lines of one job enough to be past the limit: the chain need not hold for this.
      std::ofstream file(archive::JournalPath(archive_), std::ios::app);
      while (fs::file_size(archive::JournalPath(archive_)) <= c.limit)
        file << journal << "\n" << std::flush;
    }
    const std::string before = [&] {
      std::ifstream file(archive::JournalPath(archive_), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    const std::vector<std::string> files = ArchivedFiles(archive_);
    const AgentResult result =
        PrintWithLimit(c.limit, c.to_files ? "pdf:" + sandbox_.PathOf("out") : "cups:cap");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    EXPECT_TRUE(sandbox_.Exists("job.spl"));
    std::ifstream file(archive::JournalPath(archive_), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), before);
    EXPECT_EQ(ArchivedFiles(archive_), files);
    // No report is delivered that the archive has no line of.
    EXPECT_EQ(Listing(sandbox_.PathOf("out")), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace lentar::testing
