// Message boxes on the desktop, through GTK; where no display can be opened they are shown by
// the notifier given for that case.
#pragma once

#include "platform/notifier.h"

namespace lentar::backends::gtk {

class GtkNotifier final : public platform::Notifier {
 public:
  explicit GtkNotifier(platform::Notifier& without_display) : without_display_(without_display) {}

  // A modal GTK message dialog, centred on the screen, with `text`, no icon and the one
  // button "OK", titled `caption`, at least as wide as a title bar needs for the caption.
  // The button, Enter, Escape and the close box all confirm it. Bytes that are not UTF-8 (a
  // spool path may hold such) are shown as U+FFFD.
  void ShowMessage(std::string_view caption, std::string_view text) override;
  // The same box, an error's, with the error icon before its text (platform::ErrorText).
  void ShowError(std::string_view caption, std::string_view explanation,
                 std::string_view reason) override;

 private:
  platform::Notifier& without_display_;
};

}  // namespace lentar::backends::gtk
