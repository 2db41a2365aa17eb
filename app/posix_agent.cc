#include "app/posix_agent.h"

#include <memory>

#include "app/program_entry.h"
#include "backends/console/console_notifier.h"
#include "backends/console/headless_printer_dialog.h"
#include "modules/gtk_module.h"
#include "printers/current_cups_queue.h"
#include "printers/pdf_files.h"
#include "system/user_catalogue.h"

namespace lentar::app {

int RunPosixAgent(const std::vector<std::string>& command_line,
                  const printers::EnvironmentLookup& lookup) {
  // Message boxes and the printer setup dialog are GTK's where a display can be opened, and
  // their console forms where not. GTK is loaded and started by the first of them that is
  // shown.
  modules::GtkModule gtk(modules::GtkModulePlaces(ExecutableOf(command_line)));
  backends::console::ConsoleNotifier console_notifier;
  modules::ModuleNotifier notifier(gtk, console_notifier);
  backends::console::HeadlessPrinterDialog headless_dialog;
  // The dialog opens on the queue that the job would print on without it, and proposes a
  // PDF file named after the report. The news of a job's end (where a job without a printer
  // went, a report waiting in a stopped queue) is told on the desktop too.
  printers::JobPrinterSettings settings(lookup);
  return RunProgram(
      command_line, settings, notifier, system::UserCatalogue(),
      [&](const std::string& spool_path) -> std::unique_ptr<platform::PrinterDialog> {
        return std::make_unique<modules::ModulePrinterDialog>(
            gtk, headless_dialog, [&settings, spool_path] {
              return modules::PrinterDialogStart{
                  printers::CurrentCupsQueue(settings.Get()),
                  printers::ProposedPdfFile(settings.Get(), spool_path)};
            });
      },
      [&](const std::string& summary, const std::string& body) {
        modules::Announce(gtk, summary, body);
      });
}

}  // namespace lentar::app
