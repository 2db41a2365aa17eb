#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "backends/console/headless_printer_dialog.h"
#include "backends/trace/trace_printer.h"
#include "job/application.h"
#include "tests/support/memory_file_io.h"

namespace lentar {
namespace {

class RecordingNotifier final : public platform::Notifier {
 public:
  void ShowMessage(std::string_view caption, std::string_view text) override {
    shown.append(caption).append(": ").append(text).append("\n");
  }
  std::string shown;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The end-of-file test of a code 24 is the run-time library's, which the agent does not
// check: a read failure there ends the job through the generic error report.
TEST(DocumentSwitch, AReadFailureInItsEndOfFileTestIsAnUnreportedError) {
  testing::MemoryFileIo io;
  io.files["job.spl"] = "A\x18\r\nB\r\n";
  io.chunk_size = 5;        // the first line and the look-ahead byte B fill the first read,
  io.fail_read_number = 2;  // so the end-of-file test of the code 24 needs the second one
  const std::string trace_path = ::testing::TempDir() + "document_switch_read_failure.trace";
  job::JobEnvironment environment{
      .arguments = {"$", "job.spl"},
      .settings_directory = "",
      .io = io,
      .make_printer_dialog =
          [](const std::string&) {
            return std::make_unique<backends::console::HeadlessPrinterDialog>();
          },
      .make_printer =
          [&](const std::string&, const platform::PrinterSelection*) {
            return std::make_unique<backends::trace::TracePrinter>(trace_path,
                                                                   backends::trace::TraceDevice{});
          },
  };
  RecordingNotifier notifier;

  EXPECT_EQ(job::RunAgent(environment, notifier, "Lentar"), 1);
  EXPECT_THAT(notifier.shown,
              ::testing::StartsWith("Application Error: read error in the spool file"));
  EXPECT_EQ(ReadWhole(trace_path),
            "begin portrait 4961x7016 dpi=600\n"
            "text 0 0 65 font=-100,-58,400,0,0\n"
            "end\n");
  EXPECT_TRUE(io.files.contains("job.spl"));
}

}  // namespace
}  // namespace lentar
