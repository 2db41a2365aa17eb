// Message boxes of the system: one "OK" button, no icon but on an error's, at least as wide
// as their captions need.
#pragma once

#include "platform/notifier.h"

namespace lentar::backends::win32 {

class MessageBoxNotifier final : public platform::Notifier {
 public:
  // `without_display` shows the message when the system cannot show a box (no desktop to show it
  // on), so that no message is lost.
  explicit MessageBoxNotifier(platform::Notifier& without_display)
      : without_display_(without_display) {}

  void ShowMessage(std::string_view caption, std::string_view text) override;
  // With the system's error icon, the text platform::ErrorText.
  void ShowError(std::string_view caption, std::string_view explanation,
                 std::string_view reason) override;

 private:
  platform::Notifier& without_display_;
};

}  // namespace lentar::backends::win32
