// The system's Print dialog: a printer with its driver's settings (paper, orientation), the
// pages and the number of copies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/printer_dialog.h"

namespace lentar::backends::win32 {

// Opens on the printer that `printer` gives (UTF-8) when the dialog is run, the system's
// default printer when it is empty,
// with its settings and `copies` copies; the choice names the printer "gdi:NAME" and carries
// the driver's settings as the dialog left them (for one copy: the copies chosen are the
// job's own), the copies, and the pages chosen as the "page-ranges" job option, which the
// agent prints itself. There is no selection and no current page to print, and no preview.
// Under Wine, whose Print dialog gives no pages back, it is the dialog of one range of pages
// (PrintDlg), which Wine shows for both.
// nullopt also where the dialog cannot be shown. Throws PrinterError when there is no
// default printer.
class Win32PrinterDialog final : public platform::PrinterDialog {
 public:
  explicit Win32PrinterDialog(std::function<std::string()> printer)
      : printer_(std::move(printer)) {}

  std::optional<platform::PrinterSelection> Execute(std::int32_t copies,
                                                    const platform::PreviewOffer& preview) override;

 private:
  std::function<std::string()> printer_;
};

}  // namespace lentar::backends::win32
