// The report's preview: its pages laid out by the job for a printer, and each drawn when the
// preview shows it, on a canvas that the preview gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/page_setup.h"
#include "platform/printer.h"

namespace lentar::platform {

struct PrinterSelection;

// How a printer puts the report on paper, as far as a preview shows it.
struct PrinterSheet {
  // The paper, its printable area and the resolution of the printer's pixels.
  PageSetup setup;
  // The printable area of a portrait page in printer pixels: the page height and width that
  // the printer gives the job. A landscape page has them the other way round.
  std::int32_t printable_width = 0;
  std::int32_t printable_height = 0;
  // The orientation of the first document, until the report turns it.
  Orientation orientation = Orientation::kPortrait;
  // The pages of each document that are printed, numbered from 1, each range from its first
  // to its last page, a last page of 0 running to the end of the document; empty for all.
  std::vector<std::pair<int, int>> pages;
  // Where the report goes, as the user knows it: a queue, a file, a directory.
  std::string destination;
};

// The sides of the printable area beyond which a page has something drawn: text, a line or a
// box that the printer cuts off there.
struct Overflow {
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;

  bool Any() const { return left || top || right || bottom; }
};

// A page of the report as it is printed.
struct PreviewPage {
  Orientation orientation = Orientation::kPortrait;
  int document = 1;  // the print document of the copy that it belongs to, from 1
  int number = 1;    // its number in that document, from 1
  int ordinal = 1;   // its number in the copy, over every document, from 1
  Overflow overflow;
};

// The report laid out for a printer.
struct PreviewLayout {
  PrinterSheet sheet;
  std::int32_t copies = 1;
  // The pages that one copy prints, in their order: the chosen pages of every document.
  std::vector<PreviewPage> pages;
};

class ReportPreview {
 public:
  // The canvas that the pages of a sheet at `dpi` printer pixels per inch are measured and
  // drawn with. The preview keeps it for as long as the layout is shown.
  using CanvasFactory = std::function<Canvas&(int dpi)>;

  virtual ~ReportPreview() = default;

  // Lays the report out for the printer `chosen` in the dialog, or for the one the job prints
  // on without it when that is null: reads the spool file as the job prints it, measuring
  // with the canvas that `canvas` makes for the printer's resolution. nullopt when the report
  // cannot be laid out: the job then ends with the failure that printing it would have met,
  // once the dialog has been left.
  virtual std::optional<PreviewLayout> LayOut(const PrinterSelection* chosen,
                                              const CanvasFactory& canvas) = 0;
  // Draws the page `page` (an index into the pages of the last layout) on `canvas`, the canvas
  // that the layout measured with, on which the caller has begun the page: the printer's
  // pixels from the top-left corner of the printable area. The spool file is read again up
  // to the page. False when it cannot be, as for LayOut.
  virtual bool DrawPage(std::size_t page, Canvas& canvas) = 0;
};

// The preview that a printer setup dialog offers.
struct PreviewOffer {
  // The report's pages; null where no preview can be shown.
  ReportPreview* report = nullptr;
  // The preview is shown before the report is printed also when the user did not ask for it.
  bool always = false;
};

}  // namespace lentar::platform
