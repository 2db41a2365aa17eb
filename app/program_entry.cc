/*
 * Turns a command line into the environment of one job and hands it to job::RunAgent, whose result
 * becomes the exit code. The printer callbacks capture the parameters of RunProgram by reference,
 * so the environment may be used only while that call runs. They ask `settings` when they are
 * called, not when the environment is built.
 */
#include "app/program_entry.h"

#include "job/application.h"
#include "system/executable_path.h"
#include "system/system_file_io.h"

namespace lentar::app {

std::string ExecutableOf(const std::vector<std::string>& command_line) {
  std::string executable = system::ExecutablePath();
  // With an empty command line as well, the result stays empty.
  if (executable.empty() && !command_line.empty())
    executable = command_line.front();
  return executable;
}

int RunProgram(const std::vector<std::string>& command_line, printers::JobPrinterSettings& settings,
               platform::Notifier& notifier, const platform::Catalogue& catalogue,
               job::PrinterDialogFactory make_printer_dialog, printers::Announce announce,
               const std::string& settings_directory) {
  const std::string executable = ExecutableOf(command_line);

  // The program's name is dropped: {"agent", "$", "x"} gives {"$", "x"}. The check for an empty
  // command line keeps begin() + 1 from passing the end.
  job::JobEnvironment environment{
      .arguments = command_line.empty()
                       ? std::vector<std::string>()
                       : std::vector<std::string>(command_line.begin() + 1, command_line.end()),
      .settings_directory =
          settings_directory.empty() ? system::DirectoryOf(executable) : settings_directory,
      .io = system::SystemFileIo(),
      .make_printer_dialog = std::move(make_printer_dialog),
      .make_printer =
          [&](const std::string& spool_path, const platform::PrinterSelection* chosen) {
            printers::PrinterSettings printer_settings = settings.Get();
            // Set on this local object only; it points to the caller's catalogue, which must
            // outlive its use.
            printer_settings.catalogue = &catalogue;
            printer_settings.announce = announce;
            return printers::ChoosePrinter(printer_settings, spool_path, chosen);
          },
      .preview_sheet =
          [&](const std::string& spool_path, const platform::PrinterSelection* chosen) {
            return printers::ChosenPrinterSheet(settings.Get(), spool_path, chosen);
          },
      .preview_always =
          [&] {
            const auto preview = settings.Get().configuration.Find(config::kPreview);
            return preview && preview->value == config::kPreviewAlways;
          },
  };
  return job::RunAgent(environment, notifier, catalogue, job::DefaultTitle(executable));
}

}  // namespace lentar::app
