// The whole job over any spool file and settings file, in memory: it must erase the spool
// file exactly when it reported nothing and end every document it began; exit code 1 (the
// generic report) only ever follows a failed read. An input is the spool file's bytes,
// optionally followed by kSettingsMark and the settings file's bytes, so that a plain spool
// file is an input too. In one input of four one read fails, chosen by the first byte; the
// others must print the same whether the files are read in small chunks or in one piece.
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "tests/support/memory_job.h"
#include "tests/support/trace_capture.h"

namespace {

using lentar::fuzz::Require;
using lentar::testing::MemoryJob;

constexpr std::string_view kSettingsMark = "\n[LENTAR98.INI]\n";
// The job opens the settings file once and the spool file once a copy; failing the open after
// this many copies bounds a job that asks for billions.
constexpr int kMaxCopies = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t mark = input.find(kSettingsMark);
  const auto make_job = [&](std::size_t chunk_size) {
    MemoryJob job;
    job.io.chunk_size = chunk_size;
    job.io.fail_open_number = 2 + kMaxCopies;
    job.io.files[MemoryJob::kSpoolPath] = std::string(input.substr(0, mark));
    if (mark != std::string_view::npos)
      job.io.files[MemoryJob::kSettingsPath] =
          std::string(input.substr(mark + kSettingsMark.size()));
    job.device.height = 600 * static_cast<std::int32_t>(1 + size % 12);
    return job;
  };
  MemoryJob job = make_job(1 + size % 13);
  if (size % 4 == 1)
    job.io.fail_read_number = 1 + data[0] % 64;

  const int exit_code = job.Run();
  const bool read_failed = job.io.fail_read_number != 0 && job.io.reads >= job.io.fail_read_number;
  Require(exit_code == 0 || (exit_code == 1 && read_failed), "exit code 1 only after a failure");
  Require(job.messages().size() <= 1, "at most one message");
  Require(job.SpoolKept() == !job.messages().empty(), "the spool file erased only when finished");
  if (!job.messages().empty()) {
    const std::string_view caption = exit_code == 0 ? "Lentar04: " : "Application Error: ";
    Require(job.messages().front().starts_with(caption), "the caption of the exit code");
  }
  const auto documents = lentar::testing::CountDocuments(job.trace());
  Require(documents.begun == documents.ended, "every document ended");
  Require(!job.messages().empty() || documents.begun > 0, "a finished job printed");

  if (job.io.fail_read_number == 0) {
    MemoryJob whole = make_job(size + 1);
    Require(whole.Run() == exit_code, "the same exit code for any chunk size");
    Require(whole.trace() == job.trace() && whole.messages() == job.messages(),
            "the same output for any chunk size");
  }
  return 0;
}
