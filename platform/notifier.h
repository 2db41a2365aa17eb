// Message boxes: the agent's only way of telling the user anything that waits for them.
#pragma once

#include <string>
#include <string_view>

namespace lentar::platform {

class Notifier {
 public:
  virtual ~Notifier() = default;

  // Shows a modal box with `text`, no icon and one "OK" button, captioned `caption`, and
  // returns once the user has confirmed it: the box of the agent's own failures. Both
  // texts are UTF-8.
  virtual void ShowMessage(std::string_view caption, std::string_view text) = 0;
  // The same box with the error icon: the report of an error that the agent does not test
  // for. `explanation` says what happened and what to do in the user's language (empty
  // where there are no such words); the error's own, technical `reason` follows it, as
  // ErrorText joins them.
  virtual void ShowError(std::string_view caption, std::string_view explanation,
                         std::string_view reason) = 0;
};

// The text of an error's box: its explanation, a blank line and its reason; the reason alone
// without an explanation.
inline std::string ErrorText(std::string_view explanation, std::string_view reason) {
  std::string text(explanation);
  if (!text.empty())
    text += "\n\n";
  return text.append(reason);
}

}  // namespace lentar::platform
