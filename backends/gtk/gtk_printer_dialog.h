// The printer setup dialog on the desktop: GTK's print dialog, listing the CUPS queues and
// the PDF printer ("Print to File"), with its page set-up. Where no display can be opened
// the dialog given for that case is run instead.
#pragma once

#include <cstdint>
#include <string>

#include "platform/printer_dialog.h"

namespace lentar::backends::gtk {

class GtkPrinterDialog final : public platform::PrinterDialog {
 public:
  // The dialog opens on the CUPS queue `current_printer`, or on the PDF printer when that
  // is empty; the PDF printer proposes the file `pdf_file` (an absolute path), or one of
  // GTK's choosing when that is empty.
  GtkPrinterDialog(platform::PrinterDialog& without_display, std::string current_printer,
                   std::string pdf_file)
      : without_display_(without_display),
        current_printer_(std::move(current_printer)),
        pdf_file_(std::move(pdf_file)) {}

  // Opens modal and centred with the current printer chosen and `copies` copies, for every
  // printer. On OK: "cups:QUEUE" for a CUPS queue with everything else set in the dialog but
  // the copies as the jobs' options; for the PDF printer "pdf:DIR", the file chosen in DIR
  // and the pages chosen; the copies; the paper and the orientation of the page set-up.
  // Cancel, Escape and the close box give nullopt. Throws PrinterError for an OK on a choice
  // the agent cannot print to (an output file that is not a local one).
  // With a report to preview, the dialog offers "Náhled": the preview of the choice, whose
  // "Tisk" is the dialog's OK, "Zpět" returns to the dialog as it was left, and cancelling
  // cancels the dialog; with `preview.always`, OK shows it too before it is taken.
  std::optional<platform::PrinterSelection> Execute(std::int32_t copies,
                                                    const platform::PreviewOffer& preview) override;

 private:
  platform::PrinterDialog& without_display_;
  std::string current_printer_;
  std::string pdf_file_;
};

// The preview of `report` on the job's own printer, without "Zpět": true for "Tisk". Where no
// display can be opened, that of `without_display`.
bool ShowPreview(platform::PrinterDialog& without_display, platform::ReportPreview& report);

}  // namespace lentar::backends::gtk
