// Message boxes: the agent's only way of telling the user anything that waits for them.
#pragma once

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
  // for.
  virtual void ShowError(std::string_view caption, std::string_view text) = 0;
};

}  // namespace lentar::platform
