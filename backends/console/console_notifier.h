// Message boxes without a display: one line "<caption>: <text>" on standard error, its
// control characters shown escaped (ConsoleText), confirmed at once.
#pragma once

#include "platform/notifier.h"

namespace lentar::backends::console {

// An error is shown as any other message: a line has no icon.
class ConsoleNotifier final : public platform::Notifier {
 public:
  void ShowMessage(std::string_view caption, std::string_view text) override;
  void ShowError(std::string_view caption, std::string_view text) override {
    ShowMessage(caption, text);
  }
};

}  // namespace lentar::backends::console
