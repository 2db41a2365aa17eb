/*
 * Checks that a journal entry survives being written as a line and read back, and that the reader
 * refuses malformed lines. The tests start from the filled entry of Example(); they change its
 * fields before it is written or, for the refusals, the text of the finished line.
 */
#include "archive/journal_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace lentar::archive {
namespace {

// The refusal test looks for some of these values in the written line, such as "pages":2 and
// "copies":3, so a change here needs one there. The outcome keeps its default, which the line
// spells "printed".
JournalEntry Example() {
  JournalEntry entry;
  entry.time = "2026-05-13T09:30:12+02:00";
  entry.user = "jan";
  entry.workstation = "ucetni-3";
  entry.report = "TISK";
  entry.spool = "/home/jan/vermio/TISK.SPL";
  entry.destination = "cups:kancelar-a4";
  entry.pages = 2;
  entry.documents = 1;
  entry.copies = 3;
  entry.cups_job = 17;
  entry.cups_state = "completed";
  entry.files = {{"2026/05/2026-05-13_093012_TISK.pdf", std::string(64, 'a')}};
  entry.previous = std::string(kNoPreviousLine);
  return entry;
}

// Every text comes back as it was, on one line, whatever it holds.
TEST(JournalLine, IsOneLineThatReadsBackAsItWasWritten) {
  struct Case {
    const char* what;
    std::string text;
    // Differs from text only for the lone byte 8F, which is not valid UTF-8 and comes back as
    // U+FFFD, the bytes EF BF BD.
    std::string read_back;
  };
  const Case cases[] = {
      {"plain", "Faktura 17", "Faktura 17"},
      {"quotes and backslashes", "a \"b\" \\c\\", "a \"b\" \\c\\"},
      {"line ends and controls", "a\nb\r\tc\x01\x1b]0;x\a", "a\nb\r\tc\x01\x1b]0;x\a"},
      {"UTF-8", "Výkaz zisku a ztráty ř", "Výkaz zisku a ztráty ř"},
      {"bytes of no character", "TISK\x8f.SPL", "TISK\xef\xbf\xbd.SPL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JournalEntry entry = Example();
    entry.spool = c.text;
    entry.message = c.text;
    entry.output = {c.text};
    // Not the outcome that Example() leaves, so one lost on the way would show.
    entry.outcome = platform::JobOutcome::State::kWaitingInStoppedQueue;
    const std::string line = JournalLine(entry);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    const auto read = ParseJournalLine(line);
    ASSERT_TRUE(read.has_value()) << line;
    EXPECT_EQ(read->spool, c.read_back);
    EXPECT_EQ(read->message, c.read_back);
    EXPECT_EQ(read->output, std::vector<std::string>{c.read_back});
    EXPECT_EQ(read->outcome, platform::JobOutcome::State::kWaitingInStoppedQueue);
    EXPECT_EQ(read->report, "TISK");
    EXPECT_EQ(read->cups_job, 17);
    EXPECT_EQ(read->copies, 3);
    ASSERT_EQ(read->files.size(), 1u);
    EXPECT_EQ(read->files[0].path, "2026/05/2026-05-13_093012_TISK.pdf");
    EXPECT_EQ(read->previous, kNoPreviousLine);
  }
}

TEST(JournalLine, NamesTheOutcomeAndNoCupsJobInWords) {
  JournalEntry entry = Example();
  // Zero stands for no CUPS job: it is written as null and read back as 0.
  entry.cups_job = 0;
  entry.outcome = platform::JobOutcome::State::kFailed;
  const std::string line = JournalLine(entry);
  EXPECT_NE(line.find("\"cups_job\":null"), std::string::npos) << line;
  EXPECT_NE(line.find("\"outcome\":\"failed\""), std::string::npos) << line;
  EXPECT_EQ(ParseJournalLine(line)->cups_job, 0);
}

// `line` with its first `from` as `to`.
std::string Replaced(std::string line, const std::string& from, const std::string& to) {
  // `from` must occur in the line: otherwise find() gives npos and replace() throws
  // std::out_of_range, so a changed spelling fails the test rather than trying an unaltered line.
  line.replace(line.find(from), from.size(), to);
  return line;
}

TEST(ParseJournalLine, RefusesWhatIsNoLineOfTheJournal) {
  const std::string good = JournalLine(Example());
  // The shortened line lacks just its last character. 1e20 is more than 64 bits hold, and
  // 4294967296 is 2^32: cut to 32 bits it would become 0 and pass for an entry with no CUPS job.
  const std::string cases[] = {
      "",
      "{}",
      "not json",
      good.substr(0, good.size() - 1),
      good + "x",
      // A field of the wrong type, an outcome of no name.
      Replaced(good, "\"pages\":2", "\"pages\":\"2\""),
      Replaced(good, "\"printed\"", "\"lost\""),
      // Numbers that are not whole, or that no count holds.
      Replaced(good, "\"pages\":2", "\"pages\":2.5"),
      Replaced(good, "\"copies\":3", "\"copies\":1e20"),
      Replaced(good, "\"cups_job\":17", "\"cups_job\":4294967296"),
  };
  for (const std::string& line : cases) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseJournalLine(line).has_value());
  }
}

}  // namespace
}  // namespace lentar::archive
