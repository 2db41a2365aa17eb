// The archive as an office's shared folder is attacked: by a colleague of the group who
// plants a link or a FIFO, forges a line or names a report to reach the terminal, by the
// first user of a month, and by the jobs that never reached a printer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archive/journal.h"
#include "archive/journal_entry.h"
#include "archive/journal_verification.h"
#include "system/posix/unique_fd.h"
#include "system/sha256.h"
#include "tests/support/agent_run.h"
#include "tests/support/archive_contents.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kHangs = std::chrono::seconds(10);

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

class ArchiveOfficeTest : public ::testing::Test {
 protected:
  ArchiveOfficeTest() {
    fs::create_directories(sandbox_.PathOf("archive"));
    fs::create_directories(sandbox_.PathOf("out"));
    sandbox_.WriteFile("machine.conf", "archive = " + archive_ + "\n");
  }
  AgentResult Print(const std::string& spool, const std::string& printer = "") const {
    return sandbox_.Print(
        spool, {{"LENTAR_PRINTER", printer.empty() ? "pdf:" + sandbox_.PathOf("out") : printer}});
  }

  Sandbox sandbox_;
  const std::string archive_ = sandbox_.PathOf("archive");
  const std::string journal_ = archive::JournalPath(archive_);
};

// A colleague links journal.jsonl to another user's file: neither a job nor a reprint as
// root writes into it.
TEST_F(ArchiveOfficeTest, ALinkedJournalLeavesItsTargetUnchanged) {
  ASSERT_EQ(Print("Faktura 1\r\n").exit_code, 0);
  const std::string letter = sandbox_.PathOf("letter.txt");
  sandbox_.WriteFile("letter.txt", "Dear colleague,\nthe last paragraph");
  fs::remove(journal_);
  fs::create_symlink(letter, journal_);
  const AgentResult job = Print("Faktura 2\r\n");
  EXPECT_EQ(job.exit_code, 1);
  EXPECT_NE(job.err.find("cannot write the journal"), std::string::npos) << job.err;
  EXPECT_TRUE(sandbox_.Exists("job.spl"));
  EXPECT_NE(
      sandbox_.RunCtl({"reprint", "1", "--printer", "pdf:" + sandbox_.PathOf("out")}).exit_code, 0);
  EXPECT_EQ(sandbox_.ReadFile("letter.txt"), "Dear colleague,\nthe last paragraph");
}

// A FIFO in the journal's place or in an archived PDF's: the job, list, verify and reprint
// each end at once, with the reason.
TEST_F(ArchiveOfficeTest, AFifoHangsNothing) {
  ASSERT_EQ(Print("Faktura 1\r\n").exit_code, 0);
  const std::vector<archive::JournalEntry> entries = JournalEntries(archive_);
  ASSERT_EQ(entries.size(), 1u);
  const std::string pdf = archive_ + "/" + entries[0].files[0].path;
  fs::remove(pdf);
  ASSERT_EQ(::mkfifo(pdf.c_str(), 0666), 0);
  struct Run {
    const char* what;
    std::function<AgentResult()> run;
  };
  const Run with_pdf[] = {
      {"verify",
       [&] {
         return sandbox_.RunCtl({"archive", "verify"});
       }},
      {"reprint",
       [&] {
         return sandbox_.RunCtl({"reprint", "1", "--printer", "pdf:" + sandbox_.PathOf("out")});
       }},
  };
  for (const Run& r : with_pdf) {
    SCOPED_TRACE(std::string("a FIFO as the PDF: ") + r.what);
    const auto started = Clock::now();
    const AgentResult result = r.run();
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_LT(Clock::now() - started, kHangs);
    EXPECT_NE((result.out + result.err).find("cannot be read: Invalid argument"), std::string::npos)
        << result.out << result.err;
  }
  fs::remove(journal_);
  ASSERT_EQ(::mkfifo(journal_.c_str(), 0666), 0);
  const Run with_journal[] = {
      {"a job", [&] { return Print("Faktura 2\r\n"); }},
      {"list",
       [&] {
         return sandbox_.RunCtl({"archive", "list"});
       }},
      {"verify",
       [&] {
         return sandbox_.RunCtl({"archive", "verify"});
       }},
  };
  for (const Run& r : with_journal) {
    SCOPED_TRACE(std::string("a FIFO as the journal: ") + r.what);
    const auto started = Clock::now();
    EXPECT_EQ(r.run().exit_code, 1);
    EXPECT_LT(Clock::now() - started, kHangs);
  }
}

// lentarctl archive rotate while a job waits for the journal's lock: the job's line goes
// into the new journal, chained after the rotation, and the whole chain verifies.
TEST_F(ArchiveOfficeTest, RotatingTheJournalWhileAJobPrintsKeepsTheChain) {
  ASSERT_EQ(Print("Faktura 1\r\n").exit_code, 0);
  const system::UniqueFd held(::open(journal_.c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(held);
  ASSERT_EQ(::flock(held.fd(), LOCK_EX), 0);
  sandbox_.WriteFile("job.spl", "Faktura 2\r\n");
  RunningAgent job = sandbox_.Start({"$", sandbox_.SpoolPath()},
                                    {{"LENTAR_PRINTER", "pdf:" + sandbox_.PathOf("out")}});
  ASSERT_TRUE(WaitUntilOpen(job.pid(), journal_));
  ::flock(held.fd(), LOCK_UN);
  const AgentResult rotated = sandbox_.RunCtl({"archive", "rotate"});
  EXPECT_EQ(rotated.exit_code, 0) << rotated.err;
  EXPECT_EQ(job.Wait().exit_code, 0);
  const archive::Verification verification = archive::VerifyArchive(archive_);
  EXPECT_EQ(verification.problems, std::vector<std::string>{});
  EXPECT_EQ(verification.lines, 4);
  EXPECT_EQ(verification.files, 2);
  const AgentResult verified = sandbox_.RunCtl({"archive", "verify"});
  EXPECT_EQ(verified.exit_code, 0) << verified.out;
}

// The seal that lentarctl archive seal gives, its output's last word, catches the journal's
// last lines removed with their files, which the chain alone cannot.
TEST_F(ArchiveOfficeTest, ASealKeptElsewhereCatchesTheLastLinesRemoved) {
  for (const char* spool : {"Faktura 1\r\n", "Faktura 2\r\n", "Faktura 3\r\n"})
    ASSERT_EQ(Print(spool).exit_code, 0);
  const AgentResult sealed = sandbox_.RunCtl({"archive", "seal"});
  ASSERT_EQ(sealed.exit_code, 0) << sealed.out;
  const std::string output = sealed.out.substr(0, sealed.out.find_last_not_of('\n') + 1);
  const std::string seal = output.substr(output.find_last_of(' ') + 1);
  EXPECT_TRUE(seal.starts_with("3-")) << sealed.out;
  EXPECT_EQ(sandbox_.RunCtl({"archive", "verify", "--seal", seal}).exit_code, 0);
  const std::vector<archive::JournalEntry> entries = JournalEntries(archive_);
  const std::vector<std::string> lines = LinesOf(sandbox_.ReadFile("archive/journal.jsonl"));
  sandbox_.WriteFile("archive/journal.jsonl", lines[0] + "\n");
  for (std::size_t i = 1; i < entries.size(); ++i)
    fs::remove(archive_ + "/" + entries[i].files.at(0).path);
  EXPECT_EQ(sandbox_.RunCtl({"archive", "verify"}).exit_code, 0);
  const AgentResult verified = sandbox_.RunCtl({"archive", "verify", "--seal", seal});
  EXPECT_EQ(verified.exit_code, 1);
  EXPECT_NE(verified.out.find("lines were removed since it was made"), std::string::npos)
      << verified.out;
  EXPECT_EQ(sandbox_.RunCtl({"archive", "verify", "--seal", "3"}).exit_code, 2);
}

// A report's name with a newline, tabs and an escape sequence adds no row nor field to the
// list, and reaches the terminal escaped.
TEST_F(ArchiveOfficeTest, ListShowsANameOfControlCharactersAsOneRow) {
  const std::string spool = sandbox_.PathOf("a\n99\tforged\x1b[31m.spl");
  sandbox_.WriteFile("a\n99\tforged\x1b[31m.spl", "Faktura\r\n");
  ASSERT_EQ(
      sandbox_.Run({"$", spool}, {{"LENTAR_PRINTER", "pdf:" + sandbox_.PathOf("out")}}).exit_code,
      0);
  const AgentResult list = sandbox_.RunCtl({"archive", "list"});
  ASSERT_EQ(list.exit_code, 0) << list.err;
  const std::vector<std::string> rows = LinesOf(list.out);
  ASSERT_EQ(rows.size(), 1u) << list.out;
  EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), '\t'), 7) << rows[0];
  EXPECT_EQ(rows[0].find('\x1b'), std::string::npos) << rows[0];
}

// Whoever can write the journal can forge a line, chain and all: its report's name leads
// a reprint nowhere outside its destination.
TEST_F(ArchiveOfficeTest, AForgedReportNameWritesNothingOutsideTheDestination) {
  ASSERT_EQ(Print("Faktura 1\r\n").exit_code, 0);
  archive::JournalEntry forged = JournalEntries(archive_).at(0);
  forged.report = "../../planted";
  forged.previous = std::string(archive::kNoPreviousLine);
  sandbox_.WriteFile("archive/journal.jsonl", archive::JournalLine(forged) + "\n");
  fs::create_directories(sandbox_.PathOf("reprints/inner"));
  const AgentResult reprint =
      sandbox_.RunCtl({"reprint", "1", "--printer", "pdf:" + sandbox_.PathOf("reprints/inner")});
  EXPECT_EQ(reprint.exit_code, 0) << reprint.err;
  const std::string inside = sandbox_.PathOf("reprints/inner/");
  for (const auto& entry : fs::recursive_directory_iterator(sandbox_.dir())) {
    const bool planted = entry.path().filename().string().find("planted") != std::string::npos;
    EXPECT_TRUE(!planted || entry.path().string().starts_with(inside)) << entry.path();
  }
  EXPECT_EQ(Listing(sandbox_.PathOf("reprints/inner")).size(), 1u);
}

// A reprint of copies: each copy's documents delivered, the reprint's line saying how many;
// a count that is none is refused.
TEST_F(ArchiveOfficeTest, AReprintTakesItsCopies) {
  ASSERT_EQ(Print("Faktura 1\r\n").exit_code, 0);
  fs::create_directories(sandbox_.PathOf("reprints"));
  const std::string printer = "pdf:" + sandbox_.PathOf("reprints");
  const AgentResult reprint =
      sandbox_.RunCtl({"reprint", "1", "--printer", printer, "--copies", "2"});
  EXPECT_EQ(reprint.exit_code, 0) << reprint.err;
  EXPECT_EQ(Listing(sandbox_.PathOf("reprints")).size(), 2u);
  const std::vector<archive::JournalEntry> entries = JournalEntries(archive_);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].copies, 2);
  EXPECT_EQ(entries[1].reprint_of, 1);
  for (const char* copies : {"0", "two", "1000"})
    EXPECT_EQ(sandbox_.RunCtl({"reprint", "1", "--printer", printer, "--copies", copies}).exit_code,
              2)
        << copies;
}

// A job that failed left its spool file and no copy: reprint prints the report again from
// the spool file, as long as it is the one the job printed, and leaves it where it is.
TEST_F(ArchiveOfficeTest, AFailedJobIsPrintedAgainFromItsKeptSpoolFile) {
  ASSERT_NE(Print("Faktura 1\r\n", "cups:kancelar").exit_code, 0);
  ASSERT_TRUE(sandbox_.Exists("job.spl"));
  const AgentResult reprint =
      sandbox_.RunCtl({"reprint", "1", "--printer", "pdf:" + sandbox_.PathOf("out")});
  EXPECT_EQ(reprint.exit_code, 0) << reprint.err;
  EXPECT_NE(reprint.out.find("printed again from its spool file"), std::string::npos)
      << reprint.out;
  EXPECT_EQ(Listing(sandbox_.PathOf("out")), std::vector<std::string>{"job.pdf"});
  EXPECT_TRUE(sandbox_.Exists("job.spl"));
  const std::vector<archive::JournalEntry> entries = JournalEntries(archive_);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(archive::OutcomeName(entries[1].outcome), "printed");
  // Another report under the spool file's name since: nothing is printed.
  const auto later = fs::last_write_time(sandbox_.SpoolPath()) + std::chrono::hours(1);
  fs::last_write_time(sandbox_.SpoolPath(), later);
  const AgentResult refused =
      sandbox_.RunCtl({"reprint", "1", "--printer", "pdf:" + sandbox_.PathOf("out")});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("has no copy in the archive"), std::string::npos) << refused.err;
  EXPECT_EQ(Listing(sandbox_.PathOf("out")).size(), 1u);
}

// A job that never reached its printer (a print server that is down, a printer of no kind)
// is a line of the journal too, "failed" with the reason.
TEST_F(ArchiveOfficeTest, AJobThatFoundNoPrinterIsALine) {
  const char* printers[] = {"cups:kancelar", "nowhere:at-all"};
  for (const char* printer : printers) {
    SCOPED_TRACE(printer);
    fs::remove(journal_);
    EXPECT_NE(Print("Faktura 1\r\n", printer).exit_code, 0);
    const std::vector<archive::JournalEntry> entries = JournalEntries(archive_);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(archive::OutcomeName(entries[0].outcome), "failed");
    EXPECT_EQ(entries[0].destination, printer);
    EXPECT_FALSE(entries[0].message.empty());
    EXPECT_TRUE(entries[0].files.empty());
  }
}

// The first user of a month, with the usual umask 022, makes the month's directory shared
// as the archive's is: the next user of the group prints into it. lentarctl check, run by
// a user, tries to write where that user's next job would, and says when it could not.
TEST_F(ArchiveOfficeTest, TwoUsersOfOneGroupBothPrintInAFreshMonth) {
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0)
    GTEST_SKIP() << "needs root and setpriv to run as two users";
  constexpr int kGroup = 47110;
  const int users[] = {47111, 47112};
  // The archive's directory is the office's, on the way to it anyone may pass.
  ASSERT_EQ(::chmod(sandbox_.dir().c_str(), 0755), 0);
  ASSERT_EQ(::chown(archive_.c_str(), 0, kGroup), 0);
  ASSERT_EQ(::chmod(archive_.c_str(), 02770), 0);
  // Each user's own sandbox, which that user may use.
  std::vector<std::unique_ptr<Sandbox>> desks;
  const auto as_user = [&](int user) {
    const std::string id = std::to_string(user);
    AgentStart how;
    how.runner = {"setpriv",
                  "--reuid=" + id,
                  "--regid=" + id,
                  "--groups=" + std::to_string(kGroup),
                  "--",
                  "sh",
                  "-c",
                  "umask 022; exec \"$@\"",
                  "sh"};
    return how;
  };
  for (const int user : users) {
    Sandbox& desk = *desks.emplace_back(std::make_unique<Sandbox>());
    desk.WriteFile("machine.conf", "archive = " + archive_ + "\n");
    desk.WriteFile("job.spl", "Faktura " + std::to_string(user) + "\r\n");
    fs::create_directories(desk.PathOf("out"));
    ASSERT_EQ(::chmod(desk.dir().c_str(), 0777), 0);
    for (const char* name : {"job.spl", "machine.conf", "out"})
      ASSERT_EQ(::chown(desk.PathOf(name).c_str(), static_cast<uid_t>(user), kGroup), 0);
    const AgentResult result =
        desk.Start({"$", desk.SpoolPath()}, {{"LENTAR_PRINTER", "pdf:" + desk.PathOf("out")}},
                   as_user(user))
            .Wait();
    EXPECT_EQ(result.exit_code, 0) << user << ": " << result.err;
  }
  const archive::Verification verification = archive::VerifyArchive(archive_);
  EXPECT_EQ(verification.problems, std::vector<std::string>{});
  EXPECT_EQ(verification.lines, 2);
  const std::vector<archive::JournalEntry> entries = JournalEntries(archive_);
  ASSERT_FALSE(entries.empty());
  const std::string month =
      archive_ + "/" + fs::path(entries[0].files.at(0).path).parent_path().string();
  struct stat info {};
  ASSERT_EQ(::stat(month.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 02770u);
  EXPECT_EQ(info.st_gid, static_cast<gid_t>(kGroup));
  EXPECT_EQ(desks[1]->RunCtl({"check"}, {}, as_user(users[1])).exit_code, 0);
  // A month made by one who kept it to himself, as before.
  ASSERT_EQ(::chown(month.c_str(), static_cast<uid_t>(users[0]), kGroup), 0);
  ASSERT_EQ(::chmod(month.c_str(), 02755), 0);
  const AgentResult check = desks[1]->RunCtl({"check"}, {}, as_user(users[1]));
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_NE(check.out.find("the archive cannot take a job"), std::string::npos) << check.out;
}

}  // namespace
}  // namespace lentar::testing
