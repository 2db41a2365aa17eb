// The desktop back ends (platform/gtk_notifier, platform/gtk_printer_dialog) live in a module
// of their own, linked with GTK and loaded when a window is first to be shown: a job that
// shows none never loads GTK's libraries. Where the module cannot be loaded, the back ends
// given for a missing display are used.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/loadable_module.h"
#include "platform/notifier.h"
#include "platform/printer_dialog.h"

namespace lentar::platform {

// The module's file name, and the names of the functions it exports. Each makes a back end
// with `new` that uses `without_display` where GTK cannot open a display.
inline constexpr char kGtkModuleName[] = "lentar_gtk.so";
inline constexpr char kMakeNotifierSymbol[] = "LentarMakeGtkNotifier";
inline constexpr char kMakePrinterDialogSymbol[] = "LentarMakeGtkPrinterDialog";
using MakeNotifierFunction = Notifier* (*)(Notifier* without_display);
using MakePrinterDialogFunction = PrinterDialog* (*)(PrinterDialog* without_display);

// The GTK module, looked for where main_posix.cc says.
using GtkModule = LoadableModule;

// The module's message boxes, made on the first message.
class ModuleNotifier final : public Notifier {
 public:
  ModuleNotifier(GtkModule& module, Notifier& without_display)
      : module_(module), without_display_(without_display) {}
  void ShowMessage(std::string_view caption, std::string_view text) override;

 private:
  GtkModule& module_;
  Notifier& without_display_;
  std::unique_ptr<Notifier> notifier_;
};

// The module's printer setup dialog, made when it is run.
class ModulePrinterDialog final : public PrinterDialog {
 public:
  ModulePrinterDialog(GtkModule& module, PrinterDialog& without_display)
      : module_(module), without_display_(without_display) {}
  std::optional<PrinterSelection> Execute() override;

 private:
  GtkModule& module_;
  PrinterDialog& without_display_;
  std::unique_ptr<PrinterDialog> dialog_;
};

}  // namespace lentar::platform
