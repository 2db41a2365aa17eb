// Message boxes: the agent's only way of telling the user anything.
#pragma once

#include <string_view>

namespace lentar::platform {

class Notifier {
 public:
  virtual ~Notifier() = default;

  // Shows a modal box with `text`, no icon and one "OK" button, captioned `caption`, and
  // returns once the user has confirmed it. Both texts are UTF-8.
  virtual void ShowMessage(std::string_view caption, std::string_view text) = 0;
};

}  // namespace lentar::platform
