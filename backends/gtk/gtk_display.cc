#include "backends/gtk/gtk_display.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backends/gtk/x_display_probe.h"
#include "system/console_charset.h"

namespace lentar::backends::gtk {
namespace {

// Long enough for a display across a slow network; a display that has not answered by then
// is taken as none, and the message goes to standard error.
constexpr std::chrono::seconds kDisplayBound{3};

// The X server went away under a window (it was stopped, the session ended): Xlib ends the
// process once this returns, and GTK's own handler would end it without a word. A window is
// only open while the job has not printed (the dialog, the preview) or has failed (a box), so
// its spool file stays, which the user is told.
int OnDisplayLost(Display* display) {
  const std::string line = system::InConsoleCharset(
      std::string("lentar: Chyba: Spojení s obrazovkou ") + DisplayString(display) +
      " se přerušilo. Sestava se nevytiskla, soubor k tisku zůstává.\n");
  const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  static_cast<void>(written);
  ::_exit(1);
}

// GLib's own writer gives its messages the character set of the process's locale, which the
// agent keeps at C (ASCII), and so shows every Czech letter as '?'. This one writes them as
// the agent writes its own messages, and drops what GLib's would drop (debug messages not
// asked for by G_MESSAGES_DEBUG).
// The name that GLib's own writer gives a message's level.
const char* LevelName(GLogLevelFlags level) {
  if (level & G_LOG_LEVEL_ERROR)
    return "ERROR";
  if (level & G_LOG_LEVEL_CRITICAL)
    return "CRITICAL";
  if (level & G_LOG_LEVEL_WARNING)
    return "WARNING";
  if (level & G_LOG_LEVEL_MESSAGE)
    return "Message";
  if (level & G_LOG_LEVEL_INFO)
    return "INFO";
  return "DEBUG";
}

// The text of the field `name` of a message, where it has one as a text; nullptr otherwise.
const char* TextField(const GLogField* fields, gsize count, std::string_view name) {
  for (gsize i = 0; i < count; ++i) {
    if (fields[i].key == name && fields[i].length < 0)
      return static_cast<const char*>(fields[i].value);
  }
  return nullptr;
}

GLogWriterOutput WriteInConsoleCharset(GLogLevelFlags level, const GLogField* fields, gsize count,
                                       gpointer) {
  const char* domain = TextField(fields, count, "GLIB_DOMAIN");
  const char* given = TextField(fields, count, "MESSAGE");
  const char* message = given != nullptr ? given : "";
  if (g_log_writer_default_would_drop(level, domain))
    return G_LOG_WRITER_HANDLED;
  const bool serious = (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
  const char* level_name = LevelName(level);
  std::string line = serious ? "(lentar:" + std::to_string(::getpid()) + "): " : "";
  line += std::string(domain != nullptr ? domain : "") + (domain != nullptr ? "-" : "") +
          level_name + (serious ? " **: " : ": ") + message + "\n";
  const std::string text = system::InConsoleCharset(line);
  const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
  static_cast<void>(written);
  return G_LOG_WRITER_HANDLED;
}

// Whether the desktop gives the job a session bus: by its address, or by the user's bus in
// the runtime directory, which GLib takes without one.
bool SessionBusGiven() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0')
    return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat bus {};
  return runtime != nullptr && *runtime != '\0' &&
         ::stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode);
}

}  // namespace

std::optional<GdkRectangle> WorkArea(GdkDisplay* display) {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0)
    monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr)
    return std::nullopt;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  return area;
}

bool GtkDisplayAvailable() {
  static const bool available = [] {
    // GTK's own connection would wait for ever on a display that never answers.
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0' && !XDisplayAnswers(display, kDisplayBound))
      return false;
    // Numbers in files and traces are written in the C locale; GTK would switch the whole
    // process to the user's. Only its texts follow the user's language.
    gtk_disable_setlocale();
    std::setlocale(LC_MESSAGES, "");
    g_set_prgname("lentar");
    // Without a session bus GLib would start one for the job (dbus-launch), and GTK's
    // accessibility an accessibility bus on it, both outliving the job: one more pair for
    // every job on such a desktop. The job starts neither: it has no session bus then.
    if (!SessionBusGiven()) {
      g_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", TRUE);
      g_setenv("NO_AT_BRIDGE", "1", TRUE);
    }
    g_log_set_writer_func(WriteInConsoleCharset, nullptr, nullptr);
    // The job's signals are not held back here: GTK's start can wait on a display for long,
    // and what it starts (an accessibility bus) would inherit them held back. One that a
    // thread of GTK's takes is handled on the agent's main thread all the same.
    if (gtk_init_check(nullptr, nullptr) == FALSE)
      return false;
    if (GDK_IS_X11_DISPLAY(gdk_display_get_default()))
      XSetIOErrorHandler(OnDisplayLost);
    return true;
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

}  // namespace lentar::backends::gtk
