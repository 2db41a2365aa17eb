// A notifier that keeps the messages instead of showing them, for tests that run a job in
// the test process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/notifier.h"

namespace lentar::testing {

class RecordingNotifier final : public platform::Notifier {
 public:
  void ShowMessage(std::string_view caption, std::string_view text) override {
    messages.push_back(std::string(caption) + ": " + std::string(text));
  }
  void ShowError(std::string_view caption, std::string_view explanation,
                 std::string_view reason) override {
    ShowMessage(caption, platform::ErrorText(explanation, reason));
    ++errors;
  }

  std::vector<std::string> messages;  // each as "<caption>: <text>", in the order shown
  int errors = 0;                     // of those, the ones shown with the error icon
};

}  // namespace lentar::testing
