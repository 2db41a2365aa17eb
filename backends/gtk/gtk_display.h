// GTK's one-time start-up, shared by the desktop message boxes and the printer setup
// dialog. GTK is started on first use, so that a job that shows no window never opens the
// display.
#pragma once

#include <gdk/gdk.h>

#include <optional>
#include <string>
#include <string_view>

namespace lentar::backends::gtk {

// Whether GTK can show windows. The first call starts GTK on the display that DISPLAY names;
// every later call gives the same answer. The process's locale stays as it was, apart from
// the language of GTK's own texts.
bool GtkDisplayAvailable();

// Handles the window-system events that are waiting, so that a window just destroyed is
// gone from the screen before the job goes on.
void FlushGtkEvents();

// The work area of the primary monitor of `display`, else of its first; nullopt when it has
// no monitor.
std::optional<GdkRectangle> WorkArea(GdkDisplay* display);

// `text` as GTK takes it: valid UTF-8, every byte that does not belong to a well-formed
// character replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace lentar::backends::gtk
