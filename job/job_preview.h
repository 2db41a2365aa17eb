// The job's report as the preview shows it: laid out once for the printer chosen, by reading
// the spool file as a copy is printed, and each page drawn when it is shown by reading the file
// again from the line at which the page begins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "job/copy_run.h"
#include "job/preview_printer.h"
#include "platform/printer_dialog.h"
#include "platform/report_preview.h"
#include "render/print_state.h"
#include "settings/settings.h"
#include "spool/line_reader.h"
#include "spool/spool_file.h"

namespace lentar::job {

// The sheet that the printer `chosen` (the job's own without the dialog, when null) prints the
// report on. Throws platform::PrinterError when that printer cannot be used.
using PrinterSheetSource =
    std::function<platform::PrinterSheet(const platform::PrinterSelection* chosen)>;

class JobPreview final : public platform::ReportPreview {
 public:
  // The report is `file`, bound to `spool_name`, printed with `settings`, as many times as
  // JobCopies makes of `header_copies` (the header's count, 0 for none) and the dialog's
  // count; `sheets` tells how each printer prints it.
  // The file is the one that the job prints: a file that replaces it or is cut short after the
  // preview has read it is what the job finds as it finds it between copies.
  JobPreview(const settings::JobSettings& settings, const std::string& spool_name,
             spool::SpoolFile& file, std::int32_t header_copies, PrinterSheetSource sheets);

  // Every failure, the agent's own (FatalStop) or another, is kept, and the later calls fail
  // at once.
  std::optional<platform::PreviewLayout> LayOut(const platform::PrinterSelection* chosen,
                                                const CanvasFactory& canvas) override;
  bool DrawPage(std::size_t page, platform::Canvas& canvas) override;

  // Throws the failure that the preview met, if any: the one that printing would have met.
  void RethrowFailure() const;

 private:
  // Where the reading of the copy stood before a line during which a page began: the file's
  // place, the print state and the printer's state there. The first one is the copy's start,
  // without a place.
  struct Resumption {
    std::optional<CopyRun::Place> place;
    render::RenderState render;
    PreviewPrinter::State printer;
  };

  // Reads the copy from its start, or from `from`, printing it on the preview printer until
  // `go_on`, asked after each line, returns false.
  void ReadCopy(const std::function<bool(CopyRun& copy)>& go_on,
                const std::optional<CopyRun::Place>& from = std::nullopt);
  // Runs `step`, keeping its failure; false when it failed, now or before.
  bool Guarded(const std::function<void()>& step);

  const settings::JobSettings& settings_;
  const std::string& spool_name_;
  spool::SpoolFile& file_;
  std::int32_t header_copies_;
  PrinterSheetSource sheets_;
  std::exception_ptr failure_;

  std::unique_ptr<PreviewPrinter> printer_;
  std::vector<platform::PreviewPage> all_pages_;  // every page of the copy
  std::vector<int> shown_;                        // the ordinals of the pages printed
  std::vector<Resumption> resumptions_;
  Resumption last_line_;  // before the line being read
  bool last_line_kept_ = false;
  spool::LineState line_;
  render::RenderState render_;
};

}  // namespace lentar::job
