/*
 * Joins the caption and texts, each passed through ConsoleText separately, into one string handed
 * to standard error in a single call, and returns without waiting for an answer.
 */
#include "backends/console/console_notifier.h"

#include <string>

#include "platform/console_text.h"
#include "system/standard_error.h"

namespace lentar::backends::console {

void ConsoleNotifier::ShowMessage(std::string_view caption, std::string_view text) {
  system::WriteToStandardError(platform::ConsoleText(caption) + ": " + platform::ConsoleText(text) +
                               "\n");
}

void ConsoleNotifier::ShowError(std::string_view caption, std::string_view explanation,
                                std::string_view reason) {
  if (explanation.empty()) {
    // The reason goes on raw, since ShowMessage itself applies ConsoleText; converting it here too
    // would escape it twice.
    ShowMessage(caption, reason);
    return;
  }
  system::WriteToStandardError(platform::ConsoleText(caption) + ": " +
                               platform::ConsoleText(explanation) + "\n\n" +
                               platform::ConsoleText(reason) + "\n");
}

}  // namespace lentar::backends::console
