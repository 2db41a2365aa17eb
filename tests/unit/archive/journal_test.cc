/*
 * Checks the chain of hashes that links the journal's lines: how JournalWriter extends and mends
 * it, and what VerifyArchive reports about it. AppendJob() takes a job the whole way, writing its
 * file and then its line. The tampering test builds a new archive of three jobs for each case,
 * changes its files or its lines, writes the journal back and compares the reported problems word
 * for word.
 */
#include "archive/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/archive_error.h"
#include "archive/journal_verification.h"
#include "archive/sha256.h"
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
  // Each turn links to the line just before its place: the first forged line to lines[0], the
  // second to the first forged one. The genuine second line moves down but still names the hash of
  // lines[0], and that gives the forgery away.
  for (int i = 1; i <= count; ++i) {
    JournalEntry forged = *ParseJournalLine(lines[0]);
    forged.report = "forged";
    // The copy of the first line would otherwise name a.pdf a second time.
    forged.files.clear();
    forged.previous = Sha256Of(lines[static_cast<std::size_t>(i - 1)]);
    lines.insert(lines.begin() + i, JournalLine(forged));
  }
}

class JournalTest : public ::testing::Test {
 protected:
  // Appends the job `report` with one file of `bytes`, named under the lock.
  void AppendJob(const std::string& report, const std::string& bytes) {
    // The other fields keep their defaults; the case "a line edited" relies on finding "copies":0
    // in the line.
    JournalEntry entry;
    entry.report = report;
    // A writer of its own for each job, gone at the end of the statement, so the link to the line
    // before cannot come from a member kept between jobs. The callback adds the file's path and
    // hash to the entry before its line is written.
    JournalWriter(dir_).Append(entry, [&](JournalEntry& line) {
      const std::string path = report + ".pdf";
      WriteAll(dir_ + "/" + path, bytes);
      line.files.push_back({path, Sha256Of(bytes)});
    });
  }
  std::string Journal() const { return ReadAll(JournalPath(dir_)); }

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
  EXPECT_EQ(ParseJournalLine(lines[1])->previous, Sha256Of(lines[0]));
  EXPECT_EQ(ParseJournalLine(lines[2])->previous, Sha256Of(lines[1]));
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
  // The fragment has no line end. Verification reports it as a note and not as a problem, since a
  // job cut short is not tampering.
  WriteAll(JournalPath(dir_), whole + "{\"time\":\"2026-05");
  Verification verification = VerifyArchive(dir_);
  EXPECT_EQ(verification.problems, std::vector<std::string>{});
  EXPECT_EQ(verification.notes.size(), 1u);
  AppendJob("b", "B");
  const std::vector<std::string> lines = Lines(Journal());
  ASSERT_EQ(lines.size(), 2u);
  // The whole line must stay byte for byte as it was, or the hash that the next line names would
  // no longer fit.
  EXPECT_EQ(lines[0] + "\n", whole);
  EXPECT_EQ(ParseJournalLine(lines[1])->previous, Sha256Of(lines[0]));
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

// What verify finds in an archive of three jobs that was tampered with.
TEST_F(JournalTest, VerifyNamesWhatIsMissingChangedOrInserted) {
  struct Case {
    const char* what;
    // Changes the archive of the jobs a, b and c, whose lines are given.
    std::function<void(const std::string& dir, std::vector<std::string>& lines)> tamper;
    // Compared as a list, so the order counts: problems of the lines come before files that no
    // line names.
    std::vector<std::string> problems;
  };
  const std::vector<Case> cases = {
      {"nothing", [](const std::string&, std::vector<std::string>&) {}, {}},
      {"a byte of a file changed",
       [](const std::string& dir, std::vector<std::string>&) {
         // The file held "bytes of b": the length stays the same, so only the hash can tell.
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
    // Starts afresh, so that one case's changed files and lines do not reach the next.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    for (const char* report : {"a", "b", "c"})
      AppendJob(report, std::string("bytes of ") + report);
    std::vector<std::string> lines = Lines(Journal());
    c.tamper(dir_, lines);
    // Puts back the line ends that Lines() took off; lines left alone thus keep their bytes and
    // hashes, which the case "nothing" confirms.
    std::string text;
    for (const std::string& line : lines)
      text += line + "\n";
    WriteAll(JournalPath(dir_), text);
    EXPECT_EQ(VerifyArchive(dir_).problems, c.problems);
  }
}

}  // namespace
}  // namespace lentar::archive
