// The desktop back ends (backends/gtk: message boxes, the print dialog) live in a module
// of their own, linked with GTK and loaded when a window is first to be shown: a job that
// shows none never loads GTK's libraries. Where the module cannot be loaded, the back ends
// given for a missing display are used.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/notifier.h"
#include "platform/printer_dialog.h"
#include "system/loadable_module.h"

namespace lentar::modules {

// What the printer setup dialog opens on: the CUPS queue that the job would print on without
// it, or the PDF printer when that is empty; and the file that the PDF printer proposes, or
// the one of GTK's own choosing when that is empty.
struct PrinterDialogStart {
  std::string queue;
  std::string pdf_file;
};

// The module's file name, and the names of the functions it exports. Each makes a back end
// with `new` that uses `without_display` where GTK cannot open a display; the printer setup
// dialog opens on `start`.
inline constexpr char kGtkModuleName[] = "lentar_gtk.so";
inline constexpr char kMakeNotifierSymbol[] = "LentarMakeGtkNotifier";
inline constexpr char kMakePrinterDialogSymbol[] = "LentarMakeGtkPrinterDialog";
inline constexpr char kAnnounceSymbol[] = "LentarAnnounce";
inline constexpr char kPreviewSymbol[] = "LentarShowGtkPreview";
using MakeNotifierFunction = platform::Notifier* (*)(platform::Notifier* without_display);
using MakePrinterDialogFunction =
    platform::PrinterDialog* (*)(platform::PrinterDialog* without_display,
                                 const PrinterDialogStart& start);
// Shows a desktop notification with `summary` and `body` (plain text), without waiting for
// the user; nothing where no notification service answers.
using AnnounceFunction = void (*)(const std::string& summary, const std::string& body);
// Shows the preview of `report` on the job's own printer, as PrinterDialog::Preview does, and
// where GTK cannot open a display that of `without_display`.
using PreviewFunction = bool (*)(platform::PrinterDialog* without_display,
                                 platform::ReportPreview* report);

// The GTK module, looked for at GtkModulePlaces.
using GtkModule = system::LoadableModule;

// Where the GTK module is looked for: beside the executable `executable`, then where the build
// made it (or where an installed build puts it).
std::vector<std::string> GtkModulePlaces(const std::string& executable);

// The module's message boxes, made on the first message. Without a display to open (neither
// DISPLAY nor WAYLAND_DISPLAY set) the messages go to `without_display` and the module is not
// loaded; so for the printer setup dialog.
class ModuleNotifier final : public platform::Notifier {
 public:
  ModuleNotifier(GtkModule& module, platform::Notifier& without_display)
      : module_(module), without_display_(without_display) {}
  void ShowMessage(std::string_view caption, std::string_view text) override;
  void ShowError(std::string_view caption, std::string_view explanation,
                 std::string_view reason) override;

 private:
  // The module's notifier, made on the first call; the one without a display where no
  // display may be reached or the module cannot be loaded.
  platform::Notifier& Shown();

  GtkModule& module_;
  platform::Notifier& without_display_;
  std::unique_ptr<platform::Notifier> notifier_;
};

// Tells the user at a desktop, through the module, without waiting for them. Nothing, and
// the module is not loaded, where there is no session bus to reach a notification service
// through (neither DBUS_SESSION_BUS_ADDRESS nor the bus of XDG_RUNTIME_DIR).
void Announce(GtkModule& module, const std::string& summary, const std::string& body);

// The module's printer setup dialog, made when it is run, on what `start` gives then; and its
// preview without the dialog, which needs nothing of `start`.
class ModulePrinterDialog final : public platform::PrinterDialog {
 public:
  ModulePrinterDialog(GtkModule& module, platform::PrinterDialog& without_display,
                      std::function<PrinterDialogStart()> start)
      : module_(module), without_display_(without_display), start_(std::move(start)) {}
  std::optional<platform::PrinterSelection> Execute(std::int32_t copies,
                                                    const platform::PreviewOffer& preview) override;
  bool Preview(platform::ReportPreview& report) override;

 private:
  GtkModule& module_;
  platform::PrinterDialog& without_display_;
  std::function<PrinterDialogStart()> start_;
  std::unique_ptr<platform::PrinterDialog> dialog_;
};

}  // namespace lentar::modules
