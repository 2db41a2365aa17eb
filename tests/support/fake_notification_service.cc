// A notification service for the tests, on the session bus that DBUS_SESSION_BUS_ADDRESS
// names: fake_notification_service LOG [silent]. Every notification's application, summary
// and body are appended to LOG as one line "APP|SUMMARY|BODY"; "silent" takes them and never
// answers, as a hung service does. LOG.ready is made once the service has its name.
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

constexpr char kName[] = "org.freedesktop.Notifications";
constexpr char kIntrospection[] =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/>"
    "<arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
    "</interface></node>";

struct Service {
  std::string log;
  bool silent = false;
};

void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  const Service& service = *static_cast<Service*>(data);
  const gchar* app = nullptr;
  const gchar* summary = nullptr;
  const gchar* body = nullptr;
  g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, nullptr, nullptr, &summary, &body,
                nullptr, nullptr, nullptr);
  if (std::FILE* file = std::fopen(service.log.c_str(), "a")) {
    std::fprintf(file, "%s|%s|%s\n", app, summary, body);
    std::fclose(file);
  }
  if (!service.silent)
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return 2;
  Service service{argv[1], argc > 2 && std::string(argv[2]) == "silent"};
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr)
    return 1;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  const GDBusInterfaceVTable vtable{OnCall, nullptr, nullptr, {}};
  g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0],
                                    &vtable, &service, nullptr, nullptr);
  g_bus_own_name_on_connection(
      bus, kName, G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer data) {
        const std::string ready = static_cast<Service*>(data)->log + ".ready";
        if (std::FILE* file = std::fopen(ready.c_str(), "w"))
          std::fclose(file);
      },
      nullptr, &service, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
