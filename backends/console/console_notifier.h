// Message boxes without a display: one line "<caption>: <text>" on standard error, its
// control characters shown escaped (ConsoleText), confirmed at once.
#pragma once

#include "platform/notifier.h"

namespace lentar::backends::console {

class ConsoleNotifier final : public platform::Notifier {
 public:
  void ShowMessage(std::string_view caption, std::string_view text) override;
};

}  // namespace lentar::backends::console
