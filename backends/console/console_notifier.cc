#include "backends/console/console_notifier.h"

#include <cstdio>
#include <string>

namespace lentar::backends::console {

void ConsoleNotifier::ShowMessage(std::string_view caption, std::string_view text) {
  std::string line;
  line.reserve(caption.size() + text.size() + 3);
  line.append(caption).append(": ").append(text) += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace lentar::backends::console
