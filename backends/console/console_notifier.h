// Message boxes without a display: one line "<caption>: <text>" on standard error (an
// explained error two paragraphs), its control characters shown escaped (ConsoleText),
// confirmed at once.
#pragma once

#include "platform/notifier.h"

namespace lentar::backends::console {

class ConsoleNotifier final : public platform::Notifier {
 public:
  void ShowMessage(std::string_view caption, std::string_view text) override;
  // A line has no icon: the error is "<caption>: <explanation>", a blank line and its
  // reason on a line of its own, as the box shows them; without an explanation the one line
  // "<caption>: <reason>". The explanation and the reason are each shown escaped, so that
  // the lines are only those of the report, never those of a path in it.
  void ShowError(std::string_view caption, std::string_view explanation,
                 std::string_view reason) override;
};

}  // namespace lentar::backends::console
