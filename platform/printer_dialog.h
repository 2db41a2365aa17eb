// The printer setup dialog, run before printing when the settings ask for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/printer.h"
#include "platform/report_preview.h"

namespace lentar::platform {

// A printer and its page set-up as the user chose them.
struct PrinterSelection {
  // The printer in the form LENTAR_PRINTER names it ("cups:QUEUE", "pdf:DIR", ...).
  std::string printer;
  // The paper: "a4", "letter" or a PWG media name; empty for the printer's default.
  std::string paper;
  Orientation orientation = Orientation::kPortrait;
  // The printer driver's own settings as the dialog left them, in the system's form, for a
  // printer that takes them (the Windows device mode); empty otherwise.
  std::vector<std::uint8_t> device_mode;
  // The options of every job in CUPS's form, name and value: for a CUPS queue everything the
  // dialog set but the copies (the pages, the queue's own options such as duplex or the
  // tray); for the PDF printer the "page-ranges" to print of each document. Empty for none.
  std::vector<std::pair<std::string, std::string>> job_options;
  // The file that the PDF printer writes the job's first document into, replacing it (the
  // dialog asked whether to), with every further document beside it; empty for the PDF
  // printer's own names.
  std::string output_file;
  // The copies to print, 1 or more, for a dialog that asks for them; nullopt for one that
  // does not.
  std::optional<std::int32_t> copies;
};

class PrinterDialog {
 public:
  virtual ~PrinterDialog() = default;

  // Lets the user choose and set up the printer, and the number of copies where the dialog
  // asks for it, opening with `copies`; where it can, it offers the preview of `preview`, on
  // the printer chosen, from which the user prints, goes back to the dialog or cancels. The
  // choice when the user confirmed; nullopt when the user cancelled or the dialog could not be
  // shown. Throws PrinterError when there is no printer to choose.
  virtual std::optional<PrinterSelection> Execute(std::int32_t copies,
                                                  const PreviewOffer& preview) = 0;
  // Shows the preview of `report` on the printer that the job prints on without the dialog,
  // from which the user prints or cancels. True to print: also where no preview can be shown,
  // since the job then prints as it would without one; false when the user cancelled.
  virtual bool Preview(ReportPreview& /*report*/) { return true; }
};

}  // namespace lentar::platform
