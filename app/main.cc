// lentar $ PATH: prints the host's spool file at PATH and erases it.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "platform/console_notifier.h"
#include "platform/headless_printer_dialog.h"

int main(int argc, char** argv) {
  using namespace lentar;
  const EnvironmentLookup lookup = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    // An unset variable gives nullopt but one set to nothing gives an empty string, so callers can
    // tell the two apart.
    if (value == nullptr)
      return std::nullopt;
    // Copied, because later changes to the environment may overwrite the text getenv points to.
    return std::string(value);
  };
  platform::ConsoleNotifier notifier;
  platform::HeadlessPrinterDialog dialog;
  return RunProgram(std::vector<std::string>(argv, argv + argc), lookup, notifier, dialog);
}
