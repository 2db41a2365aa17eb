#include "archive/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <stdexcept>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/archive_error.h"
#include "archive/journal_verification.h"
#include "system/sha256.h"
#include "tests/support/agent_run.h"

namespace lentar::archive {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so that hashes and comparisons see the bytes as stored. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the caller goes on.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // getline() takes off the line end, which is what the tests need: a line's hash is that of its
  // text without the '\n'. An unfinished last line would be returned as well.
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

// Inserts `count` lines after the first, each with the hash of the line before it, as one
// who knows the journal's form would forge them.
void Forge(std::vector<std::string>& lines, int count) {
  for (int i = 1; i <= count; ++i) {
    JournalEntry forged = *ParseJournalLine(lines[0]);
    forged.report = "forged";
    forged.files.clear();
    forged.previous = system::Sha256Of(lines[static_cast<std::size_t>(i - 1)]);
    lines.insert(lines.begin() + i, JournalLine(forged));
  }
}

class JournalTest : public ::testing::Test {
 protected:
  // Appends the job `report` with one file of `bytes`, named under the lock.
  void AppendJob(const std::string& report, const std::string& bytes) {
    JournalEntry entry;
    entry.report = report;
    JournalWriter(dir_).Append(entry, [&](JournalEntry& line) {
      const std::string path = report + ".pdf";
      WriteAll(dir_ + "/" + path, bytes);
      line.files.push_back({path, system::Sha256Of(bytes)});
    });
  }
  std::string Journal() const { return ReadAll(JournalPath(dir_)); }
  // An archive of its own with the jobs "a", "b" and "c", each with one file.
  void ThreeJobs() {
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    for (const char* report : {"a", "b", "c"})
      AppendJob(report, std::string("bytes of ") + report);
  }

  // Declared before dir_, whose initializer calls it: members are initialized in the order of
  // their declaration.
  testing::Sandbox sandbox_;
  std::string dir_ = sandbox_.PathOf("archive");

  // The writer does not make the directory itself; a missing one is an ArchiveError.
  void SetUp() override { fs::create_directory(dir_); }
};

TEST_F(JournalTest, EveryLineNamesTheHashOfTheLineBeforeIt) {
  for (const char* report : {"a", "b", "c"})
    AppendJob(report, std::string("bytes of ") + report);
  const std::vector<std::string> lines = Lines(Journal());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(ParseJournalLine(lines[0])->previous, kNoPreviousLine);
  EXPECT_EQ(ParseJournalLine(lines[1])->previous, system::Sha256Of(lines[0]));
  EXPECT_EQ(ParseJournalLine(lines[2])->previous, system::Sha256Of(lines[1]));
  EXPECT_EQ(ParseJournalLine(lines[2])->report, "c");
  const Verification verification = VerifyArchive(dir_);
  EXPECT_EQ(verification.problems, std::vector<std::string>{});
  EXPECT_EQ(verification.lines, 3);
  EXPECT_EQ(verification.files, 3);
}

// A line that a killed job left unfinished is no line: the next job removes it and links
// its own to the last whole line.
TEST_F(JournalTest, ALineLeftUnfinishedIsRemovedByTheNextJob) {
  AppendJob("a", "A");
  const std::string whole = Journal();
  WriteAll(JournalPath(dir_), whole + "{\"time\":\"2026-05");
  Verification verification = VerifyArchive(dir_);
  EXPECT_EQ(verification.problems, std::vector<std::string>{});
  EXPECT_EQ(verification.notes.size(), 1u);
  AppendJob("b", "B");
  const std::vector<std::string> lines = Lines(Journal());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0] + "\n", whole);
  EXPECT_EQ(ParseJournalLine(lines[1])->previous, system::Sha256Of(lines[0]));
  verification = VerifyArchive(dir_);
  EXPECT_EQ(verification.problems, std::vector<std::string>{});
  EXPECT_TRUE(verification.notes.empty());
}

// Files that cannot be named leave the journal as it was.
TEST_F(JournalTest, ALineWhoseFilesCannotBeNamedIsNotWritten) {
  AppendJob("a", "A");
  const std::string before = Journal();
  EXPECT_THROW(
      JournalWriter(dir_).Append(JournalEntry(),
                                 [](JournalEntry&) { throw ArchiveError("cannot name the copy"); }),
      ArchiveError);
  EXPECT_EQ(Journal(), before);
}

TEST_F(JournalTest, AJournalThatCannotBeOpenedIsAnError) {
  // The constructor itself throws, before there is any entry to append.
  EXPECT_THROW(JournalWriter(sandbox_.PathOf("missing")), ArchiveError);
}

// What a colleague may put in the journal's place: a link to another user's file, a FIFO,
// a second name of another file, a directory. The job is refused at once and the file is
// left as it was; reading refuses it too, without waiting.
TEST_F(JournalTest, AJournalThatIsNoRegularFileOfItsOwnIsRefused) {
  const std::string letter = sandbox_.PathOf("letter.txt");
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
    bool read_refused;  // a second name reads as the journal it is
  };
  const Case cases[] = {
      {"a link", [&](const std::string& journal) { fs::create_symlink(letter, journal); }, true},
      {"a FIFO", [](const std::string& journal) { ASSERT_EQ(::mkfifo(journal.c_str(), 0666), 0); },
       true},
      {"a second name", [&](const std::string& journal) { fs::create_hard_link(letter, journal); },
       false},
      {"a directory", [](const std::string& journal) { fs::create_directory(journal); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    WriteAll(letter, "Dear colleague,\nthe last paragraph");
    c.plant(JournalPath(dir_));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(AppendJob("a", "A"), ArchiveError);
    if (c.read_refused) {
      EXPECT_THROW(VerifyArchive(dir_), ArchiveError);
      EXPECT_THROW(ReadEntries(dir_), ArchiveError);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(ReadAll(letter), "Dear colleague,\nthe last paragraph");
  }
}

// A last line longer than any line of the journal is not read into memory: a job refuses to
// chain to it, and the readers take it for no line of the journal.
TEST_F(JournalTest, AnOverlongLineIsNeitherReadWholeNorChainedTo) {
  AppendJob("a", "A");
  {
    std::ofstream journal(JournalPath(dir_), std::ios::app);
    journal << std::string(kMaxLineBytes + 10, 'x') << "\n";
  }
  EXPECT_THROW(AppendJob("b", "B"), ArchiveError);
  const std::vector<std::optional<JournalEntry>> entries = ReadEntries(dir_);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0]);
  EXPECT_FALSE(entries[1]);
  EXPECT_EQ(VerifyArchive(dir_).problems,
            std::vector<std::string>{"line 2 is not a line of the journal: it was changed"});
}

// The chain alone cannot tell lines removed from its end, nor a chain written anew; the seal
// of an earlier journal, kept elsewhere, tells both.
TEST_F(JournalTest, ASealCatchesLinesRemovedFromTheEndAndAChainWrittenAnew) {
  struct Case {
    const char* what;
    std::function<void(const std::vector<std::string>& lines)> tamper;
  };
  const Case cases[] = {
      {"nothing", [](const std::vector<std::string>&) {}},
      {"the last lines removed with their files",
       [&](const std::vector<std::string>& lines) {
         WriteAll(JournalPath(dir_), lines[0] + "\n" + lines[1] + "\n");
         fs::remove(dir_ + "/c.pdf");
         fs::remove(dir_ + "/d.pdf");
       }},
      {"a line removed with its file and the chain written anew",
       [&](const std::vector<std::string>& lines) {
         JournalEntry third = *ParseJournalLine(lines[2]);
         third.previous = system::Sha256Of(lines[0]);
         JournalEntry fourth = *ParseJournalLine(lines[3]);
         fourth.previous = system::Sha256Of(JournalLine(third));
         WriteAll(JournalPath(dir_),
                  lines[0] + "\n" + JournalLine(third) + "\n" + JournalLine(fourth) + "\n");
         fs::remove(dir_ + "/b.pdf");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreeJobs();
    const std::string seal = VerifyArchive(dir_).seal;
    EXPECT_TRUE(seal.starts_with("3-")) << seal;
    EXPECT_EQ(seal.size(), 2u + 20u);
    AppendJob("d", "bytes of d");
    c.tamper(Lines(Journal()));
    // The chain holds either way.
    EXPECT_EQ(VerifyArchive(dir_).problems, std::vector<std::string>{});
    const std::vector<std::string> problems = VerifyArchive(dir_, seal).problems;
    if (std::string(c.what) == "nothing") {
      EXPECT_EQ(problems, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].starts_with("the seal " + seal)) << problems[0];
  }
  EXPECT_THROW(VerifyArchive(dir_, "3-xyz"), std::invalid_argument);
}

// A journal rotated ends with a line that points on, kept under a name of its own, and the
// new journal's first line is chained to it: the chain verifies through both, a seal made
// before holds after, and a line changed in the kept journal is found there.
TEST_F(JournalTest, ARotatedJournalGoesOnInANewOneChainedToIt) {
  AppendJob("a", "A");
  AppendJob("b", "B");
  const std::string seal = VerifyArchive(dir_).seal;
  JournalEntry mark;
  JournalWriter(dir_).Rotate("journal-old.jsonl", mark);
  AppendJob("c", "C");
  const Verification verification = VerifyArchive(dir_, seal);
  EXPECT_EQ(verification.problems, std::vector<std::string>{});
  EXPECT_EQ(verification.lines, 5);
  EXPECT_EQ(verification.files, 3);
  const std::vector<std::string> kept = Lines(ReadAll(dir_ + "/journal-old.jsonl"));
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(ParseJournalLine(kept[2])->continued_in, kJournalName);
  const std::vector<std::string> lines = Lines(Journal());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(ParseJournalLine(lines[0])->continues, "journal-old.jsonl");
  EXPECT_EQ(ParseJournalLine(lines[0])->previous, system::Sha256Of(kept[2]));
  // A job's line is as it was before rotations were known: no field of theirs.
  EXPECT_EQ(lines[1].find("continue"), std::string::npos);
  WriteAll(dir_ + "/journal-old.jsonl", kept[1] + "\n" + kept[2] + "\n");
  EXPECT_EQ(VerifyArchive(dir_).problems,
            (std::vector<std::string>{"journal-old.jsonl: line 1 was not written first: lines "
                                      "were removed before it, or it was changed",
                                      "a.pdf is in no line of the journal: it was inserted"}));
  EXPECT_THROW(JournalWriter(dir_).Rotate("journal-old.jsonl", mark), ArchiveError);
}

// A job that took the lock of a journal that was renamed away meanwhile (rotated) writes
// into the journal under the name now.
TEST_F(JournalTest, AJournalRenamedAwayIsLeftForTheOneUnderItsName) {
  AppendJob("a", "A");
  JournalWriter writer(dir_);
  fs::rename(JournalPath(dir_), dir_ + "/old.jsonl");
  const std::string old = ReadAll(dir_ + "/old.jsonl");
  JournalEntry entry;
  entry.report = "b";
  writer.Append(entry, [](JournalEntry&) {});
  EXPECT_EQ(ReadAll(dir_ + "/old.jsonl"), old);
  const std::vector<std::string> lines = Lines(Journal());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(ParseJournalLine(lines[0])->report, "b");
}

// What verify finds in an archive of three jobs that was tampered with.
TEST_F(JournalTest, VerifyNamesWhatIsMissingChangedOrInserted) {
  struct Case {
    const char* what;
    // Changes the archive of the jobs a, b and c, whose lines are given.
    std::function<void(const std::string& dir, std::vector<std::string>& lines)> tamper;
    std::vector<std::string> problems;
  };
  const std::vector<Case> cases = {
      {"nothing", [](const std::string&, std::vector<std::string>&) {}, {}},
      {"a byte of a file changed",
       [](const std::string& dir, std::vector<std::string>&) {
         WriteAll(dir + "/b.pdf", "bytes of B");
       },
       {"b.pdf (line 2) was changed"}},
      {"a file removed",
       [](const std::string& dir, std::vector<std::string>&) { fs::remove(dir + "/c.pdf"); },
       {"c.pdf (line 3) is missing"}},
      {"a file put in",
       [](const std::string& dir, std::vector<std::string>&) { WriteAll(dir + "/d.pdf", "D"); },
       {"d.pdf is in no line of the journal: it was inserted"}},
      {"a line edited",
       [](const std::string&, std::vector<std::string>& lines) {
         lines[0].replace(lines[0].find("\"copies\":0"), 10, "\"copies\":5");
       },
       {"line 2 was not written after line 1: line 1 was changed, or lines were removed "
        "between them"}},
      {"a line that is none",
       [](const std::string&, std::vector<std::string>& lines) { lines[1] = "{\"copies\":5}"; },
       {"line 2 is not a line of the journal: it was changed",
        "line 3 was not written after line 2: line 2 was changed, or lines were removed "
        "between them",
        "b.pdf is in no line of the journal: it was inserted"}},
      {"a line removed",
       [](const std::string&, std::vector<std::string>& lines) { lines.erase(lines.begin() + 1); },
       {"line 2 was not written after line 1: line 1 was changed, or lines were removed "
        "between them",
        "b.pdf is in no line of the journal: it was inserted"}},
      {"the first line removed",
       [](const std::string&, std::vector<std::string>& lines) { lines.erase(lines.begin()); },
       {"line 1 was not written first: lines were removed before it, or it was changed",
        "a.pdf is in no line of the journal: it was inserted"}},
      {"a line inserted, with the hash of the line before it",
       [](const std::string&, std::vector<std::string>& lines) { Forge(lines, 1); },
       {"line 2 was inserted: line 3 was written after line 1"}},
      {"two lines inserted",
       [](const std::string&, std::vector<std::string>& lines) { Forge(lines, 2); },
       {"lines 2 to 3 were inserted: line 4 was written after line 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreeJobs();
    std::vector<std::string> lines = Lines(Journal());
    c.tamper(dir_, lines);
    std::string text;
    for (const std::string& line : lines)
      text += line + "\n";
    WriteAll(JournalPath(dir_), text);
    EXPECT_EQ(VerifyArchive(dir_).problems, c.problems);
  }
}

}  // namespace
}  // namespace lentar::archive
