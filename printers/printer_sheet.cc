/*
 * Builds the description of a sheet from a page setup, turning the printable area from points into
 * pixels at the setup's resolution.
 */
#include "printers/printer_sheet.h"

#include <utility>

#include "backends/common/paper_layout.h"

namespace lentar::printers {

platform::PrinterSheet SheetOf(const PrinterRequest& request, const platform::PageSetup& setup,
                               std::string destination) {
  platform::PrinterSheet sheet;
  sheet.setup = setup;
  // The area is measured upright even when landscape is chosen; the orientation is passed on
  // separately in the sheet.
  const backends::common::PaperLayout portrait =
      backends::common::LayOutPaper(setup, platform::Orientation::kPortrait);
  sheet.printable_width = backends::common::PointsToPixels(portrait.printable_width, setup.dpi);
  sheet.printable_height = backends::common::PointsToPixels(portrait.printable_height, setup.dpi);
  if (request.chosen != nullptr)
    sheet.orientation = request.chosen->orientation;
  sheet.destination = std::move(destination);
  return sheet;
}

}  // namespace lentar::printers
