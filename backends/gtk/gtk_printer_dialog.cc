#include "backends/gtk/gtk_printer_dialog.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "backends/gtk/gtk_display.h"
#include "backends/gtk/gtk_job_options.h"
#include "backends/gtk/gtk_preview_window.h"
#include "paper/paper.h"
#include "system/user_catalogue.h"

namespace lentar::backends::gtk {
namespace {

struct GFreeDeleter {
  void operator()(void* pointer) const { g_free(pointer); }
};
using GlibText = std::unique_ptr<gchar, GFreeDeleter>;

struct GObjectDeleter {
  void operator()(void* object) const { g_object_unref(object); }
};
using PrintSettings = std::unique_ptr<GtkPrintSettings, GObjectDeleter>;

// The dialog's window, destroyed and gone from the screen when the dialog is left.
struct WindowDestroyer {
  void operator()(GtkWidget* widget) const {
    gtk_widget_destroy(widget);
    FlushGtkEvents();
  }
};
using Window = std::unique_ptr<GtkWidget, WindowDestroyer>;

bool IsFilePrinter(GtkPrinter* printer) {
  return std::string_view(G_OBJECT_TYPE_NAME(gtk_printer_get_backend(printer))) ==
         "GtkPrintBackendFile";
}

// The name of GTK's PDF printer ("Print to File", in the user's language).
std::string FilePrinter() {
  std::string name;
  gtk_enumerate_printers(
      [](GtkPrinter* printer, gpointer data) -> gboolean {
        if (!IsFilePrinter(printer))
          return FALSE;
        *static_cast<std::string*>(data) = gtk_printer_get_name(printer);
        return TRUE;
      },
      &name, nullptr, TRUE);
  return name;
}

// The output file that the PDF printer's settings name.
std::string OutputFile(GtkPrintSettings* settings) {
  const gchar* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
  const GlibText file(uri == nullptr ? nullptr : g_filename_from_uri(uri, nullptr, nullptr));
  if (!file)
    throw platform::PrinterError("the output file chosen is not a local file");
  return file.get();
}

platform::PrinterSelection SelectionOf(GtkPrintUnixDialog* dialog, GtkPrinter* printer) {
  platform::PrinterSelection selection;
  const PrintSettings settings(gtk_print_unix_dialog_get_settings(dialog));
  selection.copies = std::max(gtk_print_settings_get_n_copies(settings.get()), 1);
  if (IsFilePrinter(printer)) {
    selection.output_file = OutputFile(settings.get());
    selection.printer =
        "pdf:" + std::string(GlibText(g_path_get_dirname(selection.output_file.c_str())).get());
    if (const std::string pages = PageRangesOf(settings.get()); !pages.empty())
      selection.job_options.emplace_back("page-ranges", pages);
  } else {
    selection.printer = std::string("cups:") + gtk_printer_get_name(printer);
    selection.job_options = CupsJobOptionsOf(settings.get());
  }
  GtkPageSetup* page = gtk_print_unix_dialog_get_page_setup(dialog);
  GtkPaperSize* paper = gtk_page_setup_get_paper_size(page);
  selection.paper =
      paper::PaperName(gtk_paper_size_get_name(paper), gtk_paper_size_get_width(paper, GTK_UNIT_MM),
                       gtk_paper_size_get_height(paper, GTK_UNIT_MM));
  const GtkPageOrientation orientation = gtk_page_setup_get_orientation(page);
  selection.orientation = orientation == GTK_PAGE_ORIENTATION_LANDSCAPE ||
                                  orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE
                              ? platform::Orientation::kLandscape
                              : platform::Orientation::kPortrait;
  return selection;
}

// Whether the dialog's "Print" can be pressed: not while the dialog is learning what the
// printer chosen takes.
bool TakesPrintNow(GtkPrintUnixDialog* dialog) {
  GtkWidget* print = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  return print != nullptr && gtk_widget_is_sensitive(print);
}

// Whether the dialog takes "Tisk" now: it asks first whether a file that exists is to be
// replaced, and refuses while it has not learnt what the printer chosen takes. The answer
// "Tisk" of the preview goes through the same.
bool TakesPrint(GtkDialog* dialog) {
  gint answered = GTK_RESPONSE_NONE;
  const gulong handler = g_signal_connect(dialog, "response",
                                          G_CALLBACK(+[](GtkDialog*, gint response, gpointer data) {
                                            *static_cast<gint*>(data) = response;
                                          }),
                                          &answered);
  gtk_dialog_response(dialog, GTK_RESPONSE_OK);
  g_signal_handler_disconnect(dialog, handler);
  return answered == GTK_RESPONSE_OK;
}

}  // namespace

std::optional<platform::PrinterSelection> GtkPrinterDialog::Execute(
    std::int32_t copies, const platform::PreviewOffer& preview) {
  if (!GtkDisplayAvailable())
    return without_display_.Execute(copies, preview);
  const Window window(
      gtk_print_unix_dialog_new(system::UserCatalogue().Translate("Print setup").c_str(), nullptr));
  auto* dialog = GTK_PRINT_UNIX_DIALOG(window.get());
  gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
  // The agent renders its documents itself, as PDF, and makes the copies itself, each a
  // document of its own, for every printer: collated, one copy after the other. It shows
  // its preview itself: GTK's would hand the document to a viewer that prints it on its own.
  int capabilities = GTK_PRINT_CAPABILITY_GENERATE_PDF | GTK_PRINT_CAPABILITY_COPIES;
  if (preview.report != nullptr)
    capabilities |= GTK_PRINT_CAPABILITY_PREVIEW;
  gtk_print_unix_dialog_set_manual_capabilities(dialog,
                                                static_cast<GtkPrintCapabilities>(capabilities));
  const PrintSettings initial(gtk_print_settings_new());
  gtk_print_settings_set_n_copies(initial.get(), copies);
  gtk_print_settings_set_collate(initial.get(), TRUE);
  // The queue is named, not taken from GTK's own list: GTK may not have listed the queues
  // yet when the dialog opens (with a server named by a host whose first address does not
  // answer, it tries the next one only later), and selects the queue once it lists it.
  const std::string initial_printer = current_printer_.empty() ? FilePrinter() : current_printer_;
  gtk_print_settings_set_printer(initial.get(), initial_printer.c_str());
  if (const GlibText uri(g_filename_to_uri(pdf_file_.c_str(), nullptr, nullptr)); uri) {
    gtk_print_settings_set(initial.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
    gtk_print_settings_set(initial.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  }
  gtk_print_unix_dialog_set_settings(dialog, initial.get());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);

  for (;;) {
    // Escape and the close box give GTK_RESPONSE_DELETE_EVENT: cancelled, like Cancel.
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    if (response != GTK_RESPONSE_OK && response != GTK_RESPONSE_APPLY)
      return std::nullopt;
    // The preview, like "Tisk", waits until the dialog knows what the printer takes.
    if (response == GTK_RESPONSE_APPLY && (preview.report == nullptr || !TakesPrintNow(dialog)))
      continue;
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
    if (printer == nullptr)
      return std::nullopt;
    platform::PrinterSelection selection = SelectionOf(dialog, printer);
    if (response == GTK_RESPONSE_OK && (!preview.always || preview.report == nullptr))
      return selection;
    gtk_widget_hide(window.get());
    switch (RunPreview(*preview.report, &selection, true)) {
      case PreviewAnswer::kPrint:
        if (response == GTK_RESPONSE_OK || TakesPrint(GTK_DIALOG(dialog)))
          return selection;
        break;  // back to the dialog, as after its own refusal
      case PreviewAnswer::kBack:
        break;
      case PreviewAnswer::kCancel:
        return std::nullopt;
    }
  }
}

bool ShowPreview(platform::PrinterDialog& without_display, platform::ReportPreview& report) {
  if (!GtkDisplayAvailable())
    return without_display.Preview(report);
  return RunPreview(report, nullptr, false) == PreviewAnswer::kPrint;
}

}  // namespace lentar::backends::gtk
