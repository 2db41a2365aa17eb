// Message boxes of the system: one "OK" button, no icon.
#pragma once

#include "platform/notifier.h"

namespace lentar::platform {

class MessageBoxNotifier final : public Notifier {
 public:
  // `without_display` shows the message when the system cannot show a box (no desktop to show it
  // on), so that no message is lost.
  explicit MessageBoxNotifier(Notifier& without_display) : without_display_(without_display) {}

  void ShowMessage(std::string_view caption, std::string_view text) override;

 private:
  Notifier& without_display_;
};

}  // namespace lentar::platform
