/*
 * Lets a test compare the pages of a preview with those of a job's trace. The preview draws on the
 * canvas of the capture's trace printer, and Draw() returns what its page added to the trace.
 * LayOut() comes first, since it opens the document that the pages are drawn in. TracePages() cuts
 * a job's trace into pages of the same kind of text.
 */
#include "tests/support/traced_preview.h"

namespace lentar::testing {

platform::PrinterSheet TraceSheet(const backends::trace::TraceDevice& device) {
  platform::PrinterSheet sheet;
  sheet.setup.dpi = device.dpi;
  // A point is 1/72 inch: 4961 pixels at 600 dpi are 595.32 points.
  sheet.setup.width_points = device.width * 72.0 / device.dpi;
  sheet.setup.height_points = device.height * 72.0 / device.dpi;
  sheet.setup.left_points = sheet.setup.top_points = 0;
  sheet.setup.right_points = sheet.setup.bottom_points = 0;
  sheet.printable_width = device.width;
  sheet.printable_height = device.height;
  sheet.destination = "trace";
  return sheet;
}

std::vector<TracePage> TracePages(std::string_view trace) {
  std::vector<TracePage> pages;
  std::string orientation;
  while (!trace.empty()) {
    const std::string_view line = trace.substr(0, trace.find('\n') + 1);
    trace.remove_prefix(line.size());
    if (line.starts_with("begin ")) {
      // In "begin portrait 4961x7016 dpi=600" the name runs from position 6 to the space at 14,
      // eight characters.
      orientation = line.substr(6, line.find(' ', 6) - 6);
      pages.push_back({orientation, ""});
    } else if (line == "page\n") {
      // A further page of the same document, so it keeps the orientation of the last "begin" line.
      pages.push_back({orientation, ""});
    } else if (line != "end\n" && !pages.empty()) {
      pages.back().drawn += line;
    }
  }
  return pages;
}

std::string OrientationName(platform::Orientation orientation) {
  return orientation == platform::Orientation::kPortrait ? "portrait" : "landscape";
}

TracedPreview::TracedPreview(MemoryFileIo& io, std::string path,
                             const backends::trace::TraceDevice& device,
                             const std::vector<std::pair<int, int>>& pages,
                             settings::JobSettings settings)
    : path_(std::move(path)),
      settings_(settings),
      capture_(device),
      file_(io),
      preview_(settings_, path_, file_, 1, [device, pages](const platform::PrinterSelection*) {
        platform::PrinterSheet sheet = TraceSheet(device);
        sheet.pages = pages;
        return sheet;
      }) {}

std::optional<platform::PreviewLayout> TracedPreview::LayOut() {
  auto layout = preview_.LayOut(nullptr, [this](int) -> platform::Canvas& { return Canvas(); });
  // The pages are drawn on the trace printer's canvas in a document that stays open.
  if (!capture_.printer().Printing())
    capture_.printer().BeginDoc();
  // Drops the "begin" line and whatever the layout wrote, which would otherwise stand at the head
  // of the first page drawn.
  capture_.Take();
  return layout;
}

std::optional<std::string> TracedPreview::Draw(std::size_t page) {
  if (!preview_.DrawPage(page, Canvas()))
    return std::nullopt;
  return capture_.Take();
}

}  // namespace lentar::testing
