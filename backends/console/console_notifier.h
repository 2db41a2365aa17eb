// Message boxes without a display: one line "<caption>: <text>" on standard error,
// confirmed at once.
#pragma once

#include "platform/notifier.h"

namespace lentar::platform {

class ConsoleNotifier final : public Notifier {
 public:
  void ShowMessage(std::string_view caption, std::string_view text) override;
};

}  // namespace lentar::platform
