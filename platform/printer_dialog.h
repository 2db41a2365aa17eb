// The printer setup dialog, run before printing when the settings ask for it.
#pragma once

namespace lentar::platform {

class PrinterDialog {
 public:
  virtual ~PrinterDialog() = default;

  // Lets the user choose and set up the printer. True when the user confirmed; false when
  // the user cancelled or the dialog could not be shown.
  virtual bool Execute() = 0;
};

}  // namespace lentar::platform
