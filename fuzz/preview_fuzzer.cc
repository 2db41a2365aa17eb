// The preview of any spool file, in memory: it lays out the pages of the first copy that the
// job prints, each in its orientation, and draws every page, one after the other from the
// last, as the job draws it. The page's size follows the input's.
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "tests/support/memory_job.h"
#include "tests/support/traced_preview.h"

namespace {

using lentar::fuzz::Require;
using lentar::testing::MemoryJob;

// The job opens the spool file once a copy; failing the open after this many copies bounds a
// job that asks for billions, whose first copy is all that is compared.
constexpr int kMaxCopies = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string spool(reinterpret_cast<const char*>(data), size);
  MemoryJob job;
  job.io.chunk_size = 1 + size % 13;
  job.io.fail_open_number = 2 + kMaxCopies;
  job.io.files[MemoryJob::kSpoolPath] = spool;
  job.device.height = 600 * static_cast<std::int32_t>(1 + size % 12);
  job.Run();
  const std::vector<lentar::testing::TracePage> printed = lentar::testing::TracePages(job.trace());

  lentar::testing::MemoryFileIo io;
  io.chunk_size = 1 + size % 7;
  io.files[MemoryJob::kSpoolPath] = spool;
  lentar::testing::TracedPreview preview(io, MemoryJob::kSpoolPath, job.device);
  const auto layout = preview.LayOut();
  Require(layout.has_value(), "a report that the job prints is laid out");
  Require(layout->pages.size() <= printed.size(), "no more pages than the job prints");
  Require(!layout->pages.empty(), "a copy has a page at least");
  for (std::size_t page = layout->pages.size(); page-- > 0;) {
    Require(lentar::testing::OrientationName(layout->pages[page].orientation) ==
                printed[page].orientation,
            "each page in the orientation that the job prints it in");
    Require(preview.Draw(page) == printed[page].drawn, "each page drawn as the job draws it");
  }
  return 0;
}
