// Message boxes of the system: one "OK" button, no icon.
#pragma once

#include "platform/notifier.h"

namespace lentar::platform {

class MessageBoxNotifier final : public Notifier {
 public:
  // `fallback` shows the message when the system cannot show a box (no desktop to show it
  // on), so that no message is lost.
  explicit MessageBoxNotifier(Notifier& fallback) : fallback_(fallback) {}

  void ShowMessage(std::string_view caption, std::string_view text) override;

 private:
  Notifier& fallback_;
};

}  // namespace lentar::platform
