// The printer setup dialog and the copies: it opens with the header's count, and the count
// confirmed is the number of copies printed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "job/application.h"
#include "tests/support/memory_file_io.h"
#include "tests/support/trace_capture.h"

namespace lentar {
namespace {

using testing::MemoryFileIo;
using testing::TraceCapture;

class RecordingNotifier final : public platform::Notifier {
 public:
  void ShowMessage(std::string_view caption, std::string_view text) override {
    shown += std::string(caption) + ": " + std::string(text) + "\n";
  }
  void ShowError(std::string_view caption, std::string_view explanation,
                 std::string_view reason) override {
    ShowMessage(caption, platform::ErrorText(explanation, reason));
  }
  std::string shown;
};

// Confirms at once with `copies` (none: a dialog that does not ask for them), and records the
// copies it was opened with.
class ConfirmingDialog final : public platform::PrinterDialog {
 public:
  ConfirmingDialog(std::optional<std::int32_t> copies, std::vector<std::int32_t>& opened_with)
      : copies_(copies), opened_with_(opened_with) {}
  std::optional<platform::PrinterSelection> Execute(std::int32_t copies,
                                                    const platform::PreviewOffer&) override {
    opened_with_.push_back(copies);
    platform::PrinterSelection selection;
    selection.printer = "trace:-";
    selection.copies = copies_;
    return selection;
  }

 private:
  std::optional<std::int32_t> copies_;
  std::vector<std::int32_t>& opened_with_;
};

// "lentar $ job.spl" with the settings asking for the printer, over files in memory.
struct Job {
  explicit Job(const std::string& spool) {
    io.files["job.spl"] = spool;
    io.files["LENTAR98.INI"] = "97,0,0,0,1";
  }

  int Run(std::optional<std::int32_t> confirmed) {
    job::JobEnvironment environment{
        .arguments = {"$", "job.spl"},
        .settings_directory = "",
        .io = io,
        .make_printer_dialog =
            [&](const std::string&) {
              return std::make_unique<ConfirmingDialog>(confirmed, opened_with);
            },
        .make_printer = [this](const std::string&, const platform::PrinterSelection*)
            -> std::unique_ptr<platform::Printer> { return capture.NewPrinter(); },
    };
    return job::RunAgent(environment, notifier, platform::EnglishOnly(), "lentar");
  }

  MemoryFileIo io;
  RecordingNotifier notifier;
  TraceCapture capture;
  std::vector<std::int32_t> opened_with;
};

TEST(PrinterDialogCopies, TheDialogOpensWithTheHeadersCountAndItsCountIsPrinted) {
  struct Case {
    const char* spool;
    std::int32_t opened_with;
    std::optional<std::int32_t> confirmed;
    std::size_t documents;
  };
  const Case cases[] = {
      {".ti 2\r\nA\r\n", 2, 2, 2},
      {".ti 2\r\nA\r\n", 2, 3, 3},
      {".ti 2\r\nA\r\n", 2, 1, 1},
      {"A\r\n", 1, 2, 2},
      {".ti 0\r\n.ti 4\r\n.ti 5\r\nA\r\n", 4, 4, 4},
      {".ti -3\r\nA\r\n", 1, 1, 1},
      {".ti 2\r\n", 2, 2, 2},  // a header without a body
      // A dialog that does not ask for copies, or gives 0, leaves the header's; a negative
      // count prints one copy.
      {".ti 3\r\nA\r\n", 3, std::nullopt, 3},
      {".ti 3\r\nA\r\n", 3, 0, 3},
      {".ti 3\r\nA\r\n", 3, -2, 1},
      {"A\r\n", 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spool) + " confirmed as " +
                 (c.confirmed ? std::to_string(*c.confirmed) : "none"));
    Job job(c.spool);
    EXPECT_EQ(job.Run(c.confirmed), 0) << job.notifier.shown;
    EXPECT_EQ(job.opened_with, std::vector<std::int32_t>{c.opened_with});
    EXPECT_EQ(job.notifier.shown, "");
    const testing::DocumentCount documents = testing::CountDocuments(job.capture.Text());
    EXPECT_EQ(documents.begun, c.documents);
    EXPECT_EQ(documents.ended, c.documents);
    EXPECT_FALSE(job.io.files.contains("job.spl"));
  }
}

// The header is read before the dialog without a word: a file that cannot be read then
// gives no count, the dialog opens with one copy, and the job goes on as it would without
// the reading, reporting what it reports when it reads the file.
TEST(PrinterDialogCopies, AFileThatCannotBeReadBeforeTheDialogGivesNoCount) {
  const std::string spool = ".ti 5\r\n.po 1\r\nA\r\n";
  // The reads of the settings file, which come before those of the header.
  Job settings_only(spool);
  settings_only.io.files.erase("job.spl");
  settings_only.Run(2);
  const int settings_reads = settings_only.io.reads;
  struct Case {
    const char* name;
    bool missing;
    int failing_header_read;  // 0: none
    std::string shown;
    std::size_t documents;
  };
  const Case cases[] = {
      {"missing", true, 0, "Lentar04: Chyba: Nemohu otevřít soubor job.spl\n", 0},
      {"its first read fails", false, 1, "", 2},
      {"a read within its header fails", false, 2, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Job job(spool);
    if (c.missing)
      job.io.files.erase("job.spl");
    if (c.failing_header_read != 0)
      job.io.fail_read_number = settings_reads + c.failing_header_read;
    EXPECT_EQ(job.Run(2), 0);
    EXPECT_EQ(job.opened_with, std::vector<std::int32_t>{1});
    EXPECT_EQ(job.notifier.shown, c.shown);
    EXPECT_EQ(testing::CountDocuments(job.capture.Text()).ended, c.documents);
  }
}

}  // namespace
}  // namespace lentar
