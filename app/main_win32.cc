// lentar $ PATH on Windows: the Unicode program entry. Prints the host's spool file at PATH
// and erases it.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/native_handoff_win32.h"
#include "app/program_entry.h"
#include "backends/console/console_notifier.h"
#include "backends/win32/message_box_notifier.h"
#include "backends/win32/tray_notices.h"
#include "backends/win32/win32_printer_dialog.h"
#include "printers/current_gdi_printer.h"
#include "system/environment_variable.h"
#include "system/user_catalogue.h"
#include "system/win32/text_win32.h"

namespace {

// The Print dialog, opening on the printer that the job prints on without it.
lentar::job::PrinterDialogFactory PrintDialogOf(lentar::printers::JobPrinterSettings& settings) {
  return [&settings](const std::string&) -> std::unique_ptr<lentar::platform::PrinterDialog> {
    return std::make_unique<lentar::backends::win32::Win32PrinterDialog>(
        [&settings] { return lentar::printers::CurrentGdiPrinter(settings.Get()); });
  };
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace lentar;
  // A trace or a message on a redirected standard stream keeps its bytes and line ends. A
  // windowed program started without redirection has no such streams at all.
  for (std::FILE* stream : {stdout, stderr}) {
    if (const int descriptor = ::_fileno(stream); descriptor >= 0)
      ::_setmode(descriptor, _O_BINARY);
  }

  std::vector<std::string> command_line;
  for (int i = 0; i < argc; ++i)
    command_line.push_back(system::WideToUtf8(argv[i]));
  backends::console::ConsoleNotifier console_notifier;
  backends::win32::MessageBoxNotifier notifier(console_notifier);
  // Under Wine, the desktop's native agent prints the job where it is installed.
  if (const auto code = app::HandOffToNativeAgent(command_line, system::EnvironmentVariable,
                                                  notifier, system::UserCatalogue()))
    return *code;
  printers::JobPrinterSettings settings(system::EnvironmentVariable);
  // The news of a job's end is a notice in the notification area too.
  backends::win32::TrayNotices notices;
  return app::RunProgram(
      command_line, settings, notifier, system::UserCatalogue(), PrintDialogOf(settings),
      [&](const std::string& summary, const std::string& body) { notices.Show(summary, body); });
}
