#include "backends/console/console_notifier.h"

#include <cstdio>
#include <string>

#include "backends/console/console_text.h"

namespace lentar::backends::console {

void ConsoleNotifier::ShowMessage(std::string_view caption, std::string_view text) {
  std::string line = ConsoleText(caption);
  line.append(": ").append(ConsoleText(text)) += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace lentar::backends::console
