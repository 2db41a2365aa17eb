#include "backends/gtk/gtk_announcement.h"

#include <gio/gio.h>

#include <memory>

#include "backends/gtk/gtk_display.h"

namespace lentar::backends::gtk {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kApplication[] = "Lentar04";
// A bus or a notification service that has not taken the notification in this time, from
// the start of the connection, is taken as none.
constexpr int kTimeoutMs = 1000;
constexpr int kServerDefaultExpiry = -1;

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
struct GFree {
  void operator()(void* pointer) const { g_free(pointer); }
};
// The notification's progress on the private context: what the last step gave.
struct Exchange {
  bool done = false;
  GDBusConnection* bus = nullptr;
  GVariant* reply = nullptr;
};

void Connected(GObject*, GAsyncResult* result, gpointer data) {
  auto& exchange = *static_cast<Exchange*>(data);
  exchange.bus = g_dbus_connection_new_for_address_finish(result, nullptr);
  exchange.done = true;
}

void Answered(GObject* bus, GAsyncResult* result, gpointer data) {
  auto& exchange = *static_cast<Exchange*>(data);
  exchange.reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
  exchange.done = true;
}

gboolean CancelExchange(gpointer cancellable) {
  g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
  return G_SOURCE_REMOVE;
}

// Runs `context` until the step under way has ended: done, failed or cancelled.
void Await(GMainContext* context, Exchange& exchange) {
  while (!exchange.done)
    g_main_context_iteration(context, TRUE);
  exchange.done = false;
}

// The steps' callbacks run on a context of this call's own, which is the thread's default
// while it lasts, so that nothing else of the program's runs meanwhile.
class PrivateContext {
 public:
  PrivateContext() : context_(g_main_context_new()) {
    g_main_context_push_thread_default(context_);
  }
  ~PrivateContext() {
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  PrivateContext(const PrivateContext&) = delete;
  PrivateContext& operator=(const PrivateContext&) = delete;
  GMainContext* get() const { return context_; }

 private:
  GMainContext* context_;
};

}  // namespace

void ShowNotification(const std::string& summary, const std::string& body) {
  const std::unique_ptr<gchar, GFree> address(
      g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!address)
    return;
  // Connecting, authenticating, the bus's greeting and the call all go through one
  // cancellable, which a timeout cancels: a bus or a service that takes longer, or accepts
  // and never answers, costs the job that time and nothing is shown.
  const PrivateContext context;
  const std::unique_ptr<GCancellable, GObjectUnref> cancellable(g_cancellable_new());
  GSource* const timeout = g_timeout_source_new(kTimeoutMs);
  g_source_set_callback(timeout, CancelExchange, cancellable.get(), nullptr);
  g_source_attach(timeout, context.get());
  Exchange exchange;
  g_dbus_connection_new_for_address(
      address.get(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable.get(), Connected, &exchange);
  Await(context.get(), exchange);
  const std::unique_ptr<GDBusConnection, GObjectUnref> bus(exchange.bus);
  if (bus) {
    // A service may take the body as markup: the text is given as text.
    const std::string text = ValidUtf8(body);
    const std::unique_ptr<gchar, GFree> escaped(g_markup_escape_text(text.c_str(), -1));
    g_dbus_connection_call(
        bus.get(), kService, kPath, kService, "Notify",
        g_variant_new("(susssasa{sv}i)", kApplication, 0u, "printer", ValidUtf8(summary).c_str(),
                      escaped.get(), nullptr, nullptr, kServerDefaultExpiry),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, cancellable.get(), Answered,
        &exchange);
    Await(context.get(), exchange);
    if (exchange.reply != nullptr)
      g_variant_unref(exchange.reply);
  }
  g_source_destroy(timeout);
  g_source_unref(timeout);
}

}  // namespace lentar::backends::gtk
