#include "app/posix_agent.h"

#include <iostream>
#include <memory>

#include "app/handoff_connection_posix.h"
#include "app/handoff_protocol.h"
#include "app/program_entry.h"
#include "backends/console/console_notifier.h"
#include "backends/console/headless_printer_dialog.h"
#include "modules/gtk_module.h"
#include "printers/current_cups_queue.h"
#include "printers/pdf_files.h"
#include "system/user_catalogue.h"

namespace lentar::app {
namespace {

// How long lentar.exe, which has just started the agent, takes to answer it.
constexpr std::chrono::seconds kHandOffAnswer(10);

// The directory that LENTAR_SETTINGS_DIRECTORY names, with its trailing separator; empty
// (the executable's) where it names none.
std::string SettingsDirectory(const printers::EnvironmentLookup& lookup) {
  std::string directory = lookup(kSettingsDirectoryVariable).value_or("");
  if (!directory.empty() && !directory.ends_with('/'))
    directory += '/';
  return directory;
}

int RunJob(const std::vector<std::string>& command_line,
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
      },
      SettingsDirectory(lookup));
}

}  // namespace

int RunPosixAgent(const std::vector<std::string>& command_line,
                  const printers::EnvironmentLookup& lookup) {
  const auto handoff = lookup(kHandOffVariable);
  if (!handoff)
    return RunJob(command_line, lookup);
  // A job that lentar.exe under Wine hands over is this agent's only once lentar.exe has
  // said so; else lentar.exe prints it itself, or has already.
  std::string failure = "invalid " + std::string(kHandOffVariable) + " \"" + *handoff + "\"";
  const auto point = ParseHandOffPoint(*handoff);
  auto connection = point ? HandOffConnection::Take(
                                *point, std::chrono::steady_clock::now() + kHandOffAnswer, failure)
                          : std::nullopt;
  if (!connection) {
    std::cerr << "lentar: " << failure << "; the job is left to lentar.exe\n";
    return 1;
  }
  const int code = RunJob(command_line, lookup);
  connection->ReportExit(code);
  return code;
}

}  // namespace lentar::app
