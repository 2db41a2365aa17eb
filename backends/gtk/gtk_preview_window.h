// The preview window: the report's pages as they will come out on the printer's sheet, one
// at a time, drawn by the drawing of the PNG printer.
#pragma once

#include "platform/printer_dialog.h"
#include "platform/report_preview.h"

namespace lentar::backends::gtk {

// What the user answered in the preview.
enum class PreviewAnswer {
  kPrint,   // "Tisk", Ctrl+P, Enter
  kBack,    // "Zpět": back to the printer setup dialog
  kCancel,  // "Zrušit", Escape, the close box; also when the report cannot be shown
};

// Lays `report` out for the printer `chosen` (the job's own when null) and shows it modal and
// centred: the page number and count, paging (PgUp, PgDn, Home, End), fit to width, the whole
// page and zoom (Ctrl +, Ctrl −), the destination and the copies, and the pages whose drawing
// reaches outside the printable area marked, with their count. "Zpět" is offered where
// `offer_back`. A report that cannot be laid out or drawn closes the window (kCancel): the
// report keeps why. Throws platform::PrinterError when a page's image cannot be made.
PreviewAnswer RunPreview(platform::ReportPreview& report, const platform::PrinterSelection* chosen,
                         bool offer_back);

}  // namespace lentar::backends::gtk
