// The preview of a report in memory on the trace printer's page: its layout, and each page
// that it draws as the trace printer writes it, to compare with the pages of the job's trace.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/trace/trace_printer.h"
#include "job/job_preview.h"
#include "platform/report_preview.h"
#include "settings/settings.h"
#include "tests/support/memory_file_io.h"
#include "tests/support/trace_capture.h"

namespace lentar::testing {

// The trace printer's page of `device` as the preview's sheet: its pixels, no margins, every
// page printed.
platform::PrinterSheet TraceSheet(const backends::trace::TraceDevice& device);

// What a trace draws on each of its pages, the lines that begin and end the pages and the
// documents left out, with the orientation of each page's document.
struct TracePage {
  std::string orientation;  // "portrait" or "landscape"
  std::string drawn;
};
std::vector<TracePage> TracePages(std::string_view trace);
std::string OrientationName(platform::Orientation orientation);

class TracedPreview {
 public:
  // The preview of the file at `path` of `io` on the page of `device`, with `settings`, the
  // pages `pages` of each document printed (all when empty).
  TracedPreview(MemoryFileIo& io, std::string path, const backends::trace::TraceDevice& device,
                const std::vector<std::pair<int, int>>& pages = {},
                settings::JobSettings settings = {});
  TracedPreview(const TracedPreview&) = delete;
  TracedPreview& operator=(const TracedPreview&) = delete;

  std::optional<platform::PreviewLayout> LayOut();
  // What the preview draws of the page `page` of the layout, in the trace's lines; nullopt
  // when it cannot draw it.
  std::optional<std::string> Draw(std::size_t page);
  job::JobPreview& preview() { return preview_; }

 private:
  platform::Canvas& Canvas() { return capture_.printer().GetCanvas(); }

  const std::string path_;
  const settings::JobSettings settings_;
  TraceCapture capture_;
  spool::SpoolFile file_;
  job::JobPreview preview_;
};

}  // namespace lentar::testing
