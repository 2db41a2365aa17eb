// lentar $ PATH: prints the host's spool file at PATH and erases it.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/printer_choice.h"
#include "platform/console_notifier.h"
#include "platform/executable_path.h"
#include "platform/file_io.h"
#include "platform/gtk_module.h"
#include "platform/headless_printer_dialog.h"

int main(int argc, char** argv) {
  using namespace lentar;
  std::string executable = platform::ExecutablePath();
  if (executable.empty() && argc > 0)
    executable = argv[0];

  const EnvironmentLookup lookup = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr)
      return std::nullopt;
    return std::string(value);
  };
  // Message boxes and the printer setup dialog are GTK's where a display can be opened, and
  // their console forms where not. GTK is loaded and started by the first of them that is
  // shown.
  platform::GtkModule gtk(
      {platform::DirectoryOf(executable) + platform::kGtkModuleName, LENTAR_GTK_MODULE});
  platform::ConsoleNotifier console_notifier;
  platform::ModuleNotifier notifier(gtk, console_notifier);
  platform::HeadlessPrinterDialog headless_dialog;
  JobEnvironment environment{
      .arguments = std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
      .settings_directory = platform::DirectoryOf(executable),
      .io = platform::SystemFileIo(),
      .make_printer_dialog = [&]() -> std::unique_ptr<platform::PrinterDialog> {
        return std::make_unique<platform::ModulePrinterDialog>(gtk, headless_dialog);
      },
      .make_printer =
          [&](const std::string& spool_path, const platform::PrinterSelection* chosen) {
            return ChoosePrinter(lookup, spool_path, chosen);
          },
  };
  return RunAgent(environment, notifier, DefaultTitle(executable));
}
