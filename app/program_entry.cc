#include "app/program_entry.h"

#include "app/application.h"
#include "platform/executable_path.h"
#include "platform/file_io.h"

namespace lentar {

std::string ExecutableOf(const std::vector<std::string>& command_line) {
  std::string executable = platform::ExecutablePath();
  if (executable.empty() && !command_line.empty())
    executable = command_line.front();
  return executable;
}

int RunProgram(const std::vector<std::string>& command_line, const EnvironmentLookup& lookup,
               platform::Notifier& notifier, PrinterDialogFactory make_printer_dialog,
               std::function<void(const std::string&)> announce_pdf_file) {
  const std::string executable = ExecutableOf(command_line);

  JobEnvironment environment{
      .arguments = command_line.empty()
                       ? std::vector<std::string>()
                       : std::vector<std::string>(command_line.begin() + 1, command_line.end()),
      .settings_directory = platform::DirectoryOf(executable),
      .io = platform::SystemFileIo(),
      .make_printer_dialog = std::move(make_printer_dialog),
      .make_printer =
          [&](const std::string& spool_path, const platform::PrinterSelection* chosen) {
            PrinterSettings settings = LoadPrinterSettings(lookup);
            settings.announce_pdf_file = announce_pdf_file;
            return ChoosePrinter(settings, spool_path, chosen);
          },
  };
  return RunAgent(environment, notifier, DefaultTitle(executable));
}

}  // namespace lentar
