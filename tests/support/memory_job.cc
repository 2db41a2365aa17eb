/*
 * Runs the agent once with in-memory files, a tracing printer and a headless printer dialog, then
 * keeps the trace for trace(). The files in `io` carry over from one run to the next, while the
 * recorded messages start afresh.
 */
#include "tests/support/memory_job.h"

#include <memory>

#include "backends/console/headless_printer_dialog.h"
#include "job/application.h"
#include "tests/support/trace_capture.h"

namespace lentar::testing {

int MemoryJob::Run() {
  return Run({"$", kSpoolPath});
}

int MemoryJob::Run(const std::vector<std::string>& arguments) {
  notifier_.messages.clear();
  notifier_.errors = 0;
  TraceCapture capture(device);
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
  const int exit_code = job::RunAgent(environment, notifier_, *catalogue, "lentar");
  // Taken now because `capture` ends with this call.
  trace_ = capture.Text();
  return exit_code;
}

}  // namespace lentar::testing
