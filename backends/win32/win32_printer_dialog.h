// The system's print setup dialog: a printer, its paper, orientation and driver settings.
#pragma once

#include <cstdint>

#include "platform/printer_dialog.h"

namespace lentar::backends::win32 {

// Opens with the system's default printer and its settings; the choice names the printer
// "gdi:NAME" and carries the driver's settings as the dialog left them. The system's print
// setup dialog asks for no copies: the spool file's header gives them, and offers no preview.
// Throws PrinterError when there is no default printer.
class Win32PrinterDialog final : public platform::PrinterDialog {
 public:
  std::optional<platform::PrinterSelection> Execute(std::int32_t copies,
                                                    const platform::PreviewOffer& preview) override;
};

}  // namespace lentar::backends::win32
