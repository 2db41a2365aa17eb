/*
 * Passes messages and the printer setup dialog on to a back end that a function of the module
 * makes at the first call and that is then kept; without that function the fallback answers, and
 * the next call looks again.
 */
#include "backends/gtk/gtk_module.h"

namespace lentar::platform {

void ModuleNotifier::ShowMessage(std::string_view caption, std::string_view text) {
  if (!notifier_) {
    const auto make = reinterpret_cast<MakeNotifierFunction>(module_.Function(kMakeNotifierSymbol));
    if (make == nullptr) {
      without_display_.ShowMessage(caption, text);
      return;
    }
    notifier_.reset(make(&without_display_));
  }
  notifier_->ShowMessage(caption, text);
}

std::optional<PrinterSelection> ModulePrinterDialog::Execute() {
  if (!dialog_) {
    const auto make =
        reinterpret_cast<MakePrinterDialogFunction>(module_.Function(kMakePrinterDialogSymbol));
    if (make == nullptr)
      return without_display_.Execute();
    dialog_.reset(make(&without_display_));
  }
  return dialog_->Execute();
}

}  // namespace lentar::platform
