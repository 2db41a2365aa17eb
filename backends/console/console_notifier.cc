#include "backends/console/console_notifier.h"

#include <cstdio>
#include <string>

#include "platform/console_text.h"

namespace lentar::backends::console {

namespace {

void Write(const std::string& lines) {
  std::fwrite(lines.data(), 1, lines.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void ConsoleNotifier::ShowMessage(std::string_view caption, std::string_view text) {
  Write(platform::ConsoleText(caption) + ": " + platform::ConsoleText(text) + "\n");
}

void ConsoleNotifier::ShowError(std::string_view caption, std::string_view explanation,
                                std::string_view reason) {
  if (explanation.empty()) {
    ShowMessage(caption, reason);
    return;
  }
  Write(platform::ConsoleText(caption) + ": " + platform::ConsoleText(explanation) + "\n\n" +
        platform::ConsoleText(reason) + "\n");
}

}  // namespace lentar::backends::console
