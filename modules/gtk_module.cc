/*
 * Reaches the desktop through functions looked up by name in the module, and hands the call to the
 * back end without a display when the environment names none or the lookup fails. The environment
 * is checked before the lookup. A notifier or dialog once made is kept for later calls, whereas
 * announcements and previews look up their function each time.
 */
#include "modules/gtk_module.h"

#include <sys/stat.h>

#include <cstdlib>

#include "system/executable_path.h"

namespace lentar::modules {

namespace {

// A non-empty address is accepted without being tried. Otherwise the runtime directory must be an
// absolute path holding a socket named "bus", such as /run/user/1000/bus; an ordinary file of that
// name does not count.
bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0')
    return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info;
  return runtime != nullptr && *runtime == '/' &&
         ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Whether a display server may be reached: DISPLAY or WAYLAND_DISPLAY set. Without either,
// GTK cannot open a window, and loading the module and its libraries (some 75 of them) only
// to find that out would slow every message shown on the console.
bool MayHaveDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0')
      return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> GtkModulePlaces(const std::string& executable) {
  return {system::DirectoryOf(executable) + kGtkModuleName, LENTAR_GTK_MODULE};
}

void Announce(GtkModule& module, const std::string& summary, const std::string& body) {
  if (!HasSessionBus())
    return;
  if (const auto announce = module.Function<AnnounceFunction>(kAnnounceSymbol))
    announce(summary, body);
}

platform::Notifier& ModuleNotifier::Shown() {
  // The fallback is not remembered: the next message checks again until a notifier has been made.
  if (!notifier_ && !MayHaveDisplay())
    return without_display_;
  if (!notifier_) {
    const auto make = module_.Function<MakeNotifierFunction>(kMakeNotifierSymbol);
    if (make == nullptr)
      return without_display_;
    // The new notifier is owned here but keeps using code of the module and may call
    // `without_display_`, so both must outlive it.
    notifier_.reset(make(&without_display_));
  }
  return *notifier_;
}

void ModuleNotifier::ShowMessage(std::string_view caption, std::string_view text) {
  Shown().ShowMessage(caption, text);
}

void ModuleNotifier::ShowError(std::string_view caption, std::string_view explanation,
                               std::string_view reason) {
  Shown().ShowError(caption, explanation, reason);
}

std::optional<platform::PrinterSelection> ModulePrinterDialog::Execute(
    std::int32_t copies, const platform::PreviewOffer& preview) {
  if (!dialog_ && !MayHaveDisplay())
    return without_display_.Execute(copies, preview);
  if (!dialog_) {
    const auto make = module_.Function<MakePrinterDialogFunction>(kMakePrinterDialogSymbol);
    if (make == nullptr)
      return without_display_.Execute(copies, preview);
    // The only call of `start_`: later runs reuse the dialog and do not ask for a new start, and
    // the fallback paths never ask.
    dialog_.reset(make(&without_display_, start_()));
  }
  return dialog_->Execute(copies, preview);
}

bool ModulePrinterDialog::Preview(platform::ReportPreview& report) {
  if (!MayHaveDisplay())
    return without_display_.Preview(report);
  // The preview neither makes nor uses `dialog_`, so it works before any Execute.
  const auto show = module_.Function<PreviewFunction>(kPreviewSymbol);
  if (show == nullptr)
    return without_display_.Preview(report);
  return show(&without_display_, &report);
}

}  // namespace lentar::modules
