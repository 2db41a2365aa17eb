#include "archive/archived_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "archive/archive_names.h"
#include "archive/journal_verification.h"
#include "tests/support/agent_run.h"

namespace lentar::archive {
namespace {

namespace fs = std::filesystem;

// 2026-05-13 07:30:12 UTC.
constexpr std::time_t kJobTime = 1778657412;

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The PDF files that have a name in `directory`.
std::vector<std::string> Named(const std::string& directory) {
  std::vector<std::string> names;
  if (!fs::exists(directory))
    return names;
  for (const std::string& name : testing::Listing(directory)) {
    if (name.ends_with(".pdf"))
      names.push_back(name);
  }
  return names;
}

// A destination that takes every document, says what a print queue would of the job, and
// records what the archive had named when it was told that a document or the job ended.
class Destination final : public platform::DocumentSink {
 public:
  Destination(std::string watched, platform::JobOutcome outcome, bool fails)
      : watched_(std::move(watched)), outcome_(std::move(outcome)), fails_(fails) {}

  void BeginDocument() override { documents.emplace_back(); }
  void Write(const unsigned char* data, std::size_t size) override {
    documents.back().append(reinterpret_cast<const char*>(data), size);
  }
  void EndDocument() override { named_at_ends.push_back(Named(watched_)); }
  void AbortDocument() noexcept override {}
  void EndJob() override {
    named_at_ends.push_back(Named(watched_));
    if (fails_) {
      throw platform::PrinterError({platform::PrinterFault::kJobFailed, "kancelar-a4",
                                    "job 7 aborted (simulated device failure)"});
    }
  }
  platform::JobOutcome Outcome() const override { return outcome_; }
  void WithdrawJob() noexcept override { withdrawn = true; }

  std::vector<std::string> documents;
  std::vector<std::vector<std::string>> named_at_ends;
  bool withdrawn = false;

 private:
  std::string watched_;
  platform::JobOutcome outcome_;
  bool fails_;
};

class ArchivedSinkTest : public ::testing::Test {
 protected:
  ArchivedSinkTest() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    fs::create_directory(archive_);
  }
  ~ArchivedSinkTest() override {
    ::unsetenv("TZ");
    ::tzset();
  }

  // Sends `copies` copies of `documents` documents of two pages each; the job's failure,
  // where it fails.
  std::optional<platform::PrinterFailure> Print(ArchivedSink& sink, int copies, int documents) {
    try {
      for (int copy = 1; copy <= copies; ++copy) {
        for (int document = 1; document <= documents; ++document) {
          sink.BeginDocument();
          const std::string bytes = "%PDF-" + std::to_string(document);
          sink.Write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
          sink.EndPage();
          sink.EndPage();
          sink.EndDocument();
        }
        sink.EndCopy();
      }
      sink.EndJob();
    } catch (const platform::PrinterError& error) {
      return error.failure();
    }
    return std::nullopt;
  }

  testing::Sandbox sandbox_;
  const std::string archive_ = sandbox_.PathOf("archive");
  const std::string month_ = archive_ + "/2026/05";
  const ArchivedJob job_{"TISK", "/home/jan/TISK.SPL", "cups:kancelar-a4", kJobTime};
};

// The jobs and what the archive keeps of them: a file for each document of the first copy
// and a line, or for a job that was not delivered the line of its failure alone.
TEST_F(ArchivedSinkTest, KeepsTheFirstCopyAndALineOfEveryJob) {
  struct Case {
    const char* what;
    int copies;
    int documents;
    platform::JobOutcome::State outcome;
    bool fails;
    std::vector<std::string> files;
    const char* outcome_name;
    const char* message;
  };
  const Case cases[] = {
      {"one copy",
       1,
       1,
       platform::JobOutcome::State::kPrinted,
       false,
       {"2026-05-13_073012_TISK.pdf"},
       "printed",
       ""},
      {"two copies",
       2,
       1,
       platform::JobOutcome::State::kPrinted,
       false,
       {"2026-05-13_073012_TISK-2.pdf"},
       "printed",
       ""},
      {"a second document (code 24)",
       2,
       2,
       platform::JobOutcome::State::kPrinted,
       false,
       {"2026-05-13_073012_TISK-3.2.pdf", "2026-05-13_073012_TISK-3.pdf"},
       "printed",
       ""},
      {"a stopped queue",
       1,
       1,
       platform::JobOutcome::State::kWaitingInStoppedQueue,
       false,
       {"2026-05-13_073012_TISK-4.pdf"},
       "waiting in a stopped queue",
       ""},
      {"a failed one",
       1,
       1,
       platform::JobOutcome::State::kPrinted,
       true,
       {},
       "failed",
       "job 7 aborted (simulated device failure)"},
  };
  std::vector<std::string> files;
  int line = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::JobOutcome outcome;
    outcome.state = c.outcome;
    outcome.job_id = 7;
    outcome.job_state = "completed";
    auto destination = std::make_unique<Destination>(month_, outcome, c.fails);
    Destination& sent = *destination;
    ArchivedSink sink(std::move(destination), archive_, job_);
    const std::optional<platform::PrinterFailure> failure = Print(sink, c.copies, c.documents);
    EXPECT_EQ(failure.has_value(), c.fails);
    // The job's error is the destination's, of its kind, which its explanation follows.
    if (failure) {
      EXPECT_EQ(failure->fault, platform::PrinterFault::kJobFailed);
    }
    files.insert(files.end(), c.files.begin(), c.files.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(Named(month_), files);
    const auto entries = archive::ReadEntries(archive_);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(++line));
    const archive::JournalEntry& entry = *entries.back();
    EXPECT_EQ(archive::OutcomeName(entry.outcome), c.outcome_name);
    EXPECT_EQ(entry.message, c.message);
    EXPECT_EQ(entry.time, "2026-05-13T07:30:12+00:00");
    EXPECT_EQ(entry.report, "TISK");
    EXPECT_EQ(entry.spool, "/home/jan/TISK.SPL");
    EXPECT_EQ(entry.destination, "cups:kancelar-a4");
    EXPECT_EQ(entry.copies, c.copies);
    EXPECT_EQ(entry.documents, c.documents);
    EXPECT_EQ(entry.pages, 2 * c.documents);
    EXPECT_EQ(entry.cups_job, 7);
    EXPECT_EQ(entry.cups_state, "completed");
    EXPECT_FALSE(entry.user.empty());
    ASSERT_EQ(entry.files.size(), c.files.size());
    for (std::size_t i = 0; i < entry.files.size(); ++i) {
      // The very bytes sent of the first copy.
      EXPECT_EQ(ReadAll(archive_ + "/" + entry.files[i].path), sent.documents[i]);
    }
  }
  EXPECT_EQ(archive::VerifyArchive(archive_).problems, std::vector<std::string>{});
}

// The month's directory swapped for a link while the job prints: the copy is named in the
// directory the job opened, never through the link.
TEST_F(ArchivedSinkTest, TheCopyIsNamedInTheMonthItOpenedNotThroughALink) {
  ArchivedSink sink(std::make_unique<Destination>(month_, platform::JobOutcome(), false), archive_,
                    job_);
  sink.BeginDocument();
  const std::string bytes = "%PDF-1";
  sink.Write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  sink.EndPage();
  sink.EndDocument();
  sink.EndCopy();
  const std::string elsewhere = sandbox_.PathOf("elsewhere");
  fs::create_directory(elsewhere);
  fs::rename(month_, archive_ + "/2026/kept");
  fs::create_directory_symlink(elsewhere, month_);
  sink.EndJob();
  EXPECT_EQ(Named(elsewhere), std::vector<std::string>{});
  EXPECT_EQ(Named(archive_ + "/2026/kept"), std::vector<std::string>{"2026-05-13_073012_TISK.pdf"});
}

// The archive names its copy of a document only once the destination has delivered the
// whole job: at the end of each document and when the job is ended, the copy has no name
// yet, so that a job killed there leaves none of a document that was never delivered.
TEST_F(ArchivedSinkTest, NamesTheCopyOnlyAfterTheDestinationDeliveredTheJob) {
  auto destination = std::make_unique<Destination>(month_, platform::JobOutcome(), false);
  Destination& sent = *destination;
  ArchivedSink sink(std::move(destination), archive_, job_);
  ASSERT_FALSE(Print(sink, 1, 2).has_value());
  ASSERT_EQ(sent.named_at_ends.size(), 3u);
  for (const auto& named : sent.named_at_ends)
    EXPECT_EQ(named, std::vector<std::string>{});
  EXPECT_EQ(Named(month_), (std::vector<std::string>{"2026-05-13_073012_TISK.2.pdf",
                                                     "2026-05-13_073012_TISK.pdf"}));
}

// A job whose line cannot be written fails as a whole: no copy, and the destination's job
// taken back.
TEST_F(ArchivedSinkTest, AJobWhoseLineCannotBeWrittenFailsAndIsWithdrawn) {
  auto destination = std::make_unique<Destination>(month_, platform::JobOutcome(), false);
  Destination& sent = *destination;
  ArchivedSink sink(std::move(destination), archive_, job_);
  sink.BeginDocument();
  // The journal is open; a directory in place of it from now on refuses the line.
  fs::rename(archive_ + "/journal.jsonl", archive_ + "/old.jsonl");
  fs::create_directory(archive_ + "/journal.jsonl");
  sink.EndDocument();
  sink.EndCopy();
  try {
    sink.EndJob();
    ADD_FAILURE() << "no error";
  } catch (const platform::PrinterError& error) {
    EXPECT_TRUE(std::string(error.what())
                    .starts_with("cannot keep the copy in the archive: cannot write the journal " +
                                 archive_ + "/journal.jsonl: "))
        << error.what();
    EXPECT_EQ(error.failure().fault, platform::PrinterFault::kArchive);
    EXPECT_EQ(error.failure().subject, archive_);
  }
  EXPECT_TRUE(sent.withdrawn);
  EXPECT_EQ(Named(month_), std::vector<std::string>{});
}

}  // namespace
}  // namespace lentar::archive
