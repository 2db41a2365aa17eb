#include "tests/support/memory_job.h"

#include <memory>
#include <string_view>

#include "backends/console/headless_printer_dialog.h"
#include "job/application.h"
#include "platform/notifier.h"
#include "tests/support/trace_capture.h"

namespace lentar::testing {
namespace {

class RecordingNotifier final : public platform::Notifier {
 public:
  explicit RecordingNotifier(std::vector<std::string>& messages) : messages_(messages) {}
  void ShowMessage(std::string_view caption, std::string_view text) override {
    messages_.push_back(std::string(caption) + ": " + std::string(text));
  }

 private:
  std::vector<std::string>& messages_;
};

}  // namespace

int MemoryJob::Run() {
  return Run({"$", kSpoolPath});
}

int MemoryJob::Run(const std::vector<std::string>& arguments) {
  messages_.clear();
  TraceCapture capture(device);
  RecordingNotifier notifier(messages_);
  job::JobEnvironment environment{
      .arguments = arguments,
      .settings_directory = kDirectory,
      .io = io,
      .make_printer_dialog =
          [](const std::string&) {
            return std::make_unique<backends::console::HeadlessPrinterDialog>();
          },
      .make_printer = [&](const std::string&,
                          const platform::PrinterSelection*) { return capture.NewPrinter(); },
  };
  const int exit_code = job::RunAgent(environment, notifier, "lentar");
  trace_ = capture.Text();
  return exit_code;
}

}  // namespace lentar::testing
