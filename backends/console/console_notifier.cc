#include "backends/console/console_notifier.h"

#include <string>

#include "backends/console/console_text.h"
#include "backends/console/standard_error.h"

namespace lentar::backends::console {

void ConsoleNotifier::ShowMessage(std::string_view caption, std::string_view text) {
  WriteToStandardError(ConsoleText(caption) + ": " + ConsoleText(text) + "\n");
}

void ConsoleNotifier::ShowError(std::string_view caption, std::string_view explanation,
                                std::string_view reason) {
  if (explanation.empty()) {
    ShowMessage(caption, reason);
    return;
  }
  WriteToStandardError(ConsoleText(caption) + ": " + ConsoleText(explanation) + "\n\n" +
                       ConsoleText(reason) + "\n");
}

}  // namespace lentar::backends::console
