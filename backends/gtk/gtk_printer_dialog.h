// The printer setup dialog on the desktop: GTK's print dialog, listing the CUPS queues and
// the PDF printer ("Print to File"), with its page set-up. Where no display can be opened
// the dialog given for that case is run instead.
#pragma once

#include "platform/printer_dialog.h"

namespace lentar::platform {

class GtkPrinterDialog final : public PrinterDialog {
 public:
  explicit GtkPrinterDialog(PrinterDialog& without_display) : without_display_(without_display) {}

  // Opens modal and centred with the default printer chosen (the PDF printer when there is
  // no default queue). On OK: "cups:QUEUE" for a CUPS queue, "pdf:DIR" for the PDF printer
  // with the directory of the file chosen, the paper and the orientation of the page set-up.
  // Cancel, Escape and the close box give nullopt. Throws PrinterError for an OK on a choice
  // the agent cannot print to (an output file that is not a local one).
  std::optional<PrinterSelection> Execute() override;

 private:
  PrinterDialog& without_display_;
};

}  // namespace lentar::platform
