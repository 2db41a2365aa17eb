/*
 * Reads the same report in two ways: once from start to end to find its pages, then in part each
 * time a page is drawn. The layout pass saves a resumption before a line that begins a page;
 * drawing restores the render and printer states of the nearest one and reads on until a later
 * page begins. LayOut must therefore come before DrawPage, and both run in Guarded, so the first
 * failure stops the preview for good.
 */
#include "job/job_preview.h"

#include <algorithm>
#include <utility>

#include "job/copies.h"

namespace lentar::job {
namespace {

// Whether the page `number` of a document is among `pages` (all of them when it is empty).
bool Printed(int number, const std::vector<std::pair<int, int>>& pages) {
  // A range ending in 0 has no upper end: {3, 0} takes page 3 and those after it, {2, 4} only 2 to
  // 4.
  return pages.empty() || std::any_of(pages.begin(), pages.end(), [number](const auto& range) {
           return number >= range.first && (range.second == 0 || number <= range.second);
         });
}

}  // namespace

JobPreview::JobPreview(const settings::JobSettings& settings, const std::string& spool_name,
                       spool::SpoolFile& file, std::int32_t header_copies,
                       PrinterSheetSource sheets)
    : settings_(settings),
      spool_name_(spool_name),
      file_(file),
      header_copies_(header_copies),
      sheets_(std::move(sheets)) {}

std::optional<platform::PreviewLayout> JobPreview::LayOut(const platform::PrinterSelection* chosen,
                                                          const CanvasFactory& canvas) {
  std::optional<platform::PreviewLayout> layout;
  Guarded([&] {
    platform::PreviewLayout result;
    result.sheet = sheets_(chosen);
    result.copies = JobCopies(header_copies_, chosen != nullptr ? chosen->copies : std::nullopt);
    printer_ = std::make_unique<PreviewPrinter>(result.sheet, [this] {
      // The first page that begins during a line is found again from that line's start.
      if (!last_line_kept_)
        resumptions_.push_back(last_line_);
      last_line_kept_ = true;
    });
    all_pages_.clear();
    resumptions_.clear();
    printer_->LayOut(canvas(result.sheet.setup.dpi), all_pages_);
    render_ = {};
    resumptions_.push_back({std::nullopt, render_, printer_->state()});
    // A page begun while the copy is opened, before its first line, is covered by the resumption
    // just pushed; last_line_ holds nothing of this pass yet.
    last_line_kept_ = true;
    ReadCopy([this](CopyRun& copy) {
      last_line_ = {copy.Here(), render_, printer_->state()};
      last_line_kept_ = false;
      return true;
    });
    shown_.clear();
    for (const platform::PreviewPage& page : all_pages_) {
      // The number starts again in each document, so a range of 2 to 2 takes the second page of
      // every document. DrawPage needs the ordinal, which runs through the copy.
      if (Printed(page.number, result.sheet.pages)) {
        result.pages.push_back(page);
        shown_.push_back(page.ordinal);
      }
    }
    layout = std::move(result);
  });
  return layout;
}

bool JobPreview::DrawPage(std::size_t page, platform::Canvas& canvas) {
  return Guarded([&] {
    const int ordinal = shown_.at(page);
    // The last place before the page began: the pages begun before it number ordinal - 1.
    const auto after = std::upper_bound(
        resumptions_.begin(), resumptions_.end(), ordinal - 1,
        [](int pages, const Resumption& resumption) { return pages < resumption.printer.pages; });
    // With resumptions at 0, 1 and 3 pages, page 3 searches for 2 and goes on from 1, whose line
    // began pages 2 and 3. The first has 0 pages, so there is one to step back to.
    const Resumption& from = *std::prev(after);
    render_ = from.render;
    printer_->Draw(canvas, ordinal, from.printer);
    ReadCopy([this](CopyRun&) { return !printer_->PastDrawnPage(); }, from.place);
  });
}

void JobPreview::ReadCopy(const std::function<bool(CopyRun& copy)>& go_on,
                          const std::optional<CopyRun::Place>& from) {
  line_ = {};
  CopyRun copy(settings_, spool_name_, file_, line_, render_, *printer_);
  if (from) {
    copy.Resume(*from);
  } else {
    // The copies are the job's to count.
    copy.Begin();
  }
  copy.PrintLines([&] { return go_on(copy); });
  copy.End();
}

bool JobPreview::Guarded(const std::function<void()>& step) {
  if (failure_)
    return false;
  try {
    step();
    return true;
  } catch (...) {
    failure_ = std::current_exception();
    return false;
  }
}

void JobPreview::RethrowFailure() const {
  if (failure_)
    std::rethrow_exception(failure_);
}

}  // namespace lentar::job
