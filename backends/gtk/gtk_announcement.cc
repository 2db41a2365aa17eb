#include "backends/gtk/gtk_announcement.h"

#include <gio/gio.h>

#include <memory>

#include "backends/gtk/gtk_display.h"

namespace lentar::platform {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kApplication[] = "Lentar04";
// A notification service that does not answer in this time is taken as none.
constexpr int kTimeoutMs = 1000;
constexpr int kServerDefaultExpiry = -1;

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
struct GFree {
  void operator()(void* pointer) const { g_free(pointer); }
};
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct GVariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};

}  // namespace

void ShowNotification(const std::string& summary, const std::string& body) {
  GError* raw_error = nullptr;
  const std::unique_ptr<GDBusConnection, GObjectUnref> bus(
      g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
  const std::unique_ptr<GError, GErrorFree> error(raw_error);
  if (!bus)
    return;
  // A service may take the body as markup: the text is given as text.
  const std::string text = ValidUtf8(body);
  const std::unique_ptr<gchar, GFree> escaped(g_markup_escape_text(text.c_str(), -1));
  GError* call_error = nullptr;
  const std::unique_ptr<GVariant, GVariantUnref> reply(g_dbus_connection_call_sync(
      bus.get(), kService, kPath, kService, "Notify",
      g_variant_new("(susssasa{sv}i)", kApplication, 0u, "printer", ValidUtf8(summary).c_str(),
                    escaped.get(), nullptr, nullptr, kServerDefaultExpiry),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, &call_error));
  if (call_error != nullptr)
    g_error_free(call_error);
}

}  // namespace lentar::platform
