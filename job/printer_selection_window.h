// The printer selection window: the agent's one window of its own. It is never shown and
// has no behaviour: it owns the printer setup dialog, which goes when the window is closed
// (destroyed). Closing it changes nothing on the screen.
#pragma once

#include <memory>
#include <utility>

#include "platform/printer_dialog.h"

namespace lentar::job {

class TfrmDialog {
 public:
  explicit TfrmDialog(std::unique_ptr<platform::PrinterDialog> dialog)
      : dlgPrinter_(std::move(dialog)) {}

  platform::PrinterDialog& dlgPrinter() { return *dlgPrinter_; }

 private:
  std::unique_ptr<platform::PrinterDialog> dlgPrinter_;
};

}  // namespace lentar::job
