// The functions by which the GTK module hands out its back ends (modules/gtk_module.h).
#include <string>
#include <type_traits>

#include "backends/gtk/gtk_announcement.h"
#include "backends/gtk/gtk_notifier.h"
#include "backends/gtk/gtk_printer_dialog.h"
#include "modules/gtk_module.h"

// C linkage keeps the plain symbol name that the loader looks up as a string, and the default
// visibility exports it even from a module built with hidden symbols. The caller owns the object
// returned.
extern "C" __attribute__((visibility("default"))) lentar::platform::Notifier* LentarMakeGtkNotifier(
    lentar::platform::Notifier* without_display) {
  // Dereferenced at once and kept as a reference, so the fallback must not be null and has to
  // outlive the notifier.
  return new lentar::backends::gtk::GtkNotifier(*without_display);
}

extern "C" __attribute__((visibility("default"))) lentar::platform::PrinterDialog*
LentarMakeGtkPrinterDialog(lentar::platform::PrinterDialog* without_display,
                           const lentar::modules::PrinterDialogStart& start) {
  return new lentar::backends::gtk::GtkPrinterDialog(*without_display, start.queue, start.pdf_file);
}

extern "C" __attribute__((visibility("default"))) bool LentarShowGtkPreview(
    lentar::platform::PrinterDialog* without_display, lentar::platform::ReportPreview* report) {
  return lentar::backends::gtk::ShowPreview(*without_display, *report);
}

// The strings cross the module's border as C++ objects, so module and program must be built with
// the same standard library and string layout.
extern "C" __attribute__((visibility("default"))) void LentarAnnounce(const std::string& summary,
                                                                      const std::string& body) {
  lentar::backends::gtk::ShowNotification(summary, body);
}

// The loader calls them through these types.
static_assert(
    std::is_same_v<decltype(&LentarMakeGtkNotifier), lentar::modules::MakeNotifierFunction>);
// A looked-up address is cast to its type unchecked, so a signature changed on one side only has
// to fail here, at build time.
static_assert(std::is_same_v<decltype(&LentarMakeGtkPrinterDialog),
                             lentar::modules::MakePrinterDialogFunction>);
static_assert(std::is_same_v<decltype(&LentarShowGtkPreview), lentar::modules::PreviewFunction>);
static_assert(std::is_same_v<decltype(&LentarAnnounce), lentar::modules::AnnounceFunction>);
