#include "backends/win32/message_box_notifier.h"

#include <windows.h>

#include "system/win32/text_win32.h"

namespace lentar::backends::win32 {

void MessageBoxNotifier::ShowMessage(std::string_view caption, std::string_view text) {
  // The agent has no window of its own: the box is brought to the foreground so that it
  // does not open unseen behind the host's window.
  const int answer = ::MessageBoxW(nullptr, system::Utf8ToWide(text).c_str(),
                                   system::Utf8ToWide(caption).c_str(), MB_OK | MB_SETFOREGROUND);
  // A box with only "OK" answers IDOK however it is closed; anything else means it was
  // never shown.
  if (answer != IDOK)
    without_display_.ShowMessage(caption, text);
}

}  // namespace lentar::backends::win32
