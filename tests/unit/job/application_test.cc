#include "job/application.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "backends/console/headless_printer_dialog.h"
#include "tests/support/memory_file_io.h"
#include "tests/support/trace_capture.h"

namespace lentar {
namespace {

using testing::MemoryFileIo;
using testing::TraceCapture;

TEST(DefaultTitle, IsTheFileNameUpToItsFirstFullStopInNameCase) {
  struct Case {
    std::string path;
    std::string title;
  };
  const Case cases[] = {
      {"/usr/bin/lentar", "lentar"},
      {"/opt/LENTAR.EXE", "Lentar"},
      {"C:\\VERMIO\\LENTAR.EXE", "Lentar"},
      {"./LenTar.v2.bin", "Lentar"},
      {"lentar", "lentar"},
      {"/x.y/TISK", "Tisk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(job::DefaultTitle(c.path), c.title);
  }
}

class RecordingNotifier final : public platform::Notifier {
 public:
  void ShowMessage(std::string_view caption, std::string_view text) override {
    shown += std::string(caption) + ": " + std::string(text) + "\n";
  }
  std::string shown;
};

// Runs "lentar $ job.spl" over files in memory, printing onto a trace in memory.
struct Job {
  explicit Job(const std::string& spool) { io.files["job.spl"] = spool; }

  int Run() {
    job::JobEnvironment environment{
        .arguments = {"$", "job.spl"},
        .settings_directory = "",
        .io = io,
        .make_printer_dialog =
            [](const std::string&) {
              return std::make_unique<backends::console::HeadlessPrinterDialog>();
            },
        .make_printer = [this](const std::string&, const platform::PrinterSelection*)
            -> std::unique_ptr<platform::Printer> { return capture.NewPrinter(); },
    };
    return job::RunAgent(environment, notifier, "lentar");
  }
  bool SpoolKept() const { return io.files.count("job.spl") == 1; }

  MemoryFileIo io;
  RecordingNotifier notifier;
  TraceCapture capture{backends::trace::TraceDevice{.dpi = 600, .width = 1000, .height = 300}};
};

constexpr char kBegin[] = "begin portrait 1000x300 dpi=600\n";
constexpr char kFont[] = " font=-100,-58,400,0,0\n";

std::string Text(int x, int y, char c) {
  return "text " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(static_cast<int>(c)) + kFont;
}

TEST(RunAgent, ReportsTheFailuresOfTheSpoolFile) {
  // Three copies of two lines, read in chunks of 7 bytes: ".ti 3\r\n", "AB\r\nCD\r", "\n",
  // then the read that finds the end; each copy makes four reads.
  const std::string spool = ".ti 3\r\nAB\r\nCD\r\n";
  const std::string copy = kBegin + Text(0, 0, 'A') + Text(58, 0, 'B') + Text(0, 100, 'C') +
                           Text(58, 100, 'D') + "end\n";
  struct Case {
    const char* name;
    int fail_read_number;
    int open_error;
    int close_error;
    int erase_error;
    std::string trace;
    std::string shown;
  };
  const Case cases[] = {
      {"cannot open", 0, ENOENT, 0, 0, "", "Lentar04: Chyba: Nemohu otevřít soubor job.spl\n"},
      {"first read fails", 1, 0, 0, 0, "", "Lentar04: Chyba: Nemohu otevřít soubor job.spl\n"},
      // The read after "CD\r" of the second copy: its first line has been drawn.
      {"read error in the second copy", 7, 0, 0, 0,
       copy + kBegin + Text(0, 0, 'A') + Text(58, 0, 'B') + "end\n",
       "Lentar04: Chyba: Nemohu číst soubor job.spl\n"},
      {"cannot close", 0, 0, EIO, 0, copy, "Lentar04: Chyba: Nemohu zavřít soubor job.spl\n"},
      {"cannot erase", 0, 0, 0, EACCES, copy + copy + copy,
       "Lentar04: Chyba: Nemohu zrušit soubor job.spl\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Job job(spool);
    job.io.chunk_size = 7;
    job.io.fail_read_number = c.fail_read_number;
    job.io.open_error = c.open_error;
    job.io.close_error = c.close_error;
    job.io.erase_error = c.erase_error;
    EXPECT_EQ(job.Run(), 0);
    EXPECT_EQ(job.capture.Text(), c.trace);
    EXPECT_EQ(job.notifier.shown, c.shown);
    EXPECT_TRUE(job.SpoolKept());
  }
}

TEST(RunAgent, EndsOnUncheckedInputOutputErrorsWithTheGenericReport) {
  // Three lines fill the 300-pixel page.
  struct Case {
    const char* name;
    std::string spool;
    std::size_t chunk_size;
    std::string trace;
  };
  const Case cases[] = {
      // "A\r\nBC\r\n" is the first chunk; the read after its last LF fails.
      {"the read after a skipped LF", "A\r\nBC\r\nD\r\n", 7, kBegin + Text(0, 0, 'A') + "end\n"},
      // "A\r\nB\r\nC\r\nD" is the first chunk: with the page full after C, the end-of-file
      // test needs the second read.
      {"the end-of-file test of the page-break rule", "A\r\nB\r\nC\r\nD\r\n", 10,
       kBegin + Text(0, 0, 'A') + Text(0, 100, 'B') + Text(0, 200, 'C') + "end\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Job job(c.spool);
    job.io.chunk_size = c.chunk_size;
    job.io.fail_read_number = 2;
    EXPECT_EQ(job.Run(), 1);
    EXPECT_EQ(job.capture.Text(), c.trace);
    EXPECT_EQ(job.notifier.shown,
              "Application Error: read error in the spool file: Input/output error\n");
    EXPECT_TRUE(job.SpoolKept());
  }
}

}  // namespace
}  // namespace lentar
