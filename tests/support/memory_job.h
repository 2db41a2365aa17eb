// A whole print job run in memory, as the program entry runs it: the spool file and the
// settings file lie in a MemoryFileIo, the printer is a trace printer writing into memory,
// and the message boxes are recorded instead of shown.
#pragma once

#include <string>
#include <vector>

#include "backends/trace/trace_printer.h"
#include "platform/catalogue.h"
#include "tests/support/memory_file_io.h"
#include "tests/support/recording_notifier.h"

namespace lentar::testing {

class MemoryJob {
 public:
  static constexpr char kSpoolPath[] = "/spool/job.spl";
  static constexpr char kDirectory[] = "/lentar/";  // the executable's directory
  static constexpr char kSettingsPath[] = "/lentar/LENTAR98.INI";

  MemoryFileIo io;
  backends::trace::TraceDevice device;
  // The agent's texts in the user's language.
  const platform::Catalogue* catalogue = &platform::NoTranslations();

  // Runs "lentar $ <kSpoolPath>" (or `arguments`) and returns the exit code.
  int Run();
  int Run(const std::vector<std::string>& arguments);

  // What the last run printed, and its message boxes as "<caption>: <text>".
  const std::string& trace() const { return trace_; }
  const std::vector<std::string>& messages() const { return notifier_.messages; }
  // Of those, the ones shown with the error icon.
  int errors() const { return notifier_.errors; }
  bool SpoolKept() const { return io.files.count(kSpoolPath) == 1; }

 private:
  std::string trace_;
  RecordingNotifier notifier_;
};

}  // namespace lentar::testing
