#include "backends/gtk/gtk_display.h"

#include <gtk/gtk.h>

#include <clocale>

namespace lentar::platform {

bool GtkDisplayAvailable() {
  static const bool available = [] {
    // Numbers in files and traces are written in the C locale; GTK would switch the whole
    // process to the user's. Only its texts follow the user's language.
    gtk_disable_setlocale();
    std::setlocale(LC_MESSAGES, "");
    g_set_prgname("lentar");
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return available;
}

void FlushGtkEvents() {
  while (gtk_events_pending())
    gtk_main_iteration();
}

std::string ValidUtf8(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

}  // namespace lentar::platform
