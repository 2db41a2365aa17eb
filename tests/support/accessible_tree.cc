// accessible_tree APPLICATION TITLE: prints what the window TITLE of the running program
// APPLICATION shows, as its accessibility tree tells it: one line per visible element other
// than a layout container, "<role> '<name>'" (followed by " = VALUE" for a spin button, and
// by " disabled" for an element that cannot be used), indented by depth, the window first.
// Exit code 1 when there is no such window.
#include <atspi/atspi.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
using Accessible = std::unique_ptr<AtspiAccessible, GObjectUnref>;

std::string NameOf(AtspiAccessible* node) {
  gchar* name = atspi_accessible_get_name(node, nullptr);
  std::string result = name == nullptr ? "" : name;
  g_free(name);
  return result;
}

bool HasState(AtspiAccessible* node, AtspiStateType state) {
  AtspiStateSet* states = atspi_accessible_get_state_set(node);
  const bool has = atspi_state_set_contains(states, state);
  g_object_unref(states);
  return has;
}

void Dump(AtspiAccessible* node, int depth, std::string& out) {
  const AtspiRole role = atspi_accessible_get_role(node, nullptr);
  if (role != ATSPI_ROLE_FILLER && role != ATSPI_ROLE_PANEL) {
    gchar* role_name = atspi_accessible_get_role_name(node, nullptr);
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out.append(role_name == nullptr ? "?" : role_name).append(" '");
    out.append(NameOf(node)).append("'");
    if (role == ATSPI_ROLE_SPIN_BUTTON) {
      if (AtspiValue* value = atspi_accessible_get_value_iface(node)) {
        char number[32];
        std::snprintf(number, sizeof number, " = %g",
                      atspi_value_get_current_value(value, nullptr));
        out.append(number);
        g_object_unref(value);
      }
    }
    if (!HasState(node, ATSPI_STATE_ENABLED))
      out.append(" disabled");
    out.append("\n");
    g_free(role_name);
    ++depth;
  }
  const int count = atspi_accessible_get_child_count(node, nullptr);
  for (int i = 0; i < count; ++i) {
    const Accessible child(atspi_accessible_get_child_at_index(node, i, nullptr));
    if (child && HasState(child.get(), ATSPI_STATE_SHOWING))
      Dump(child.get(), depth, out);
  }
}

std::string Describe(const std::string& application, const std::string& title) {
  const Accessible desktop(atspi_get_desktop(0));
  const int apps = atspi_accessible_get_child_count(desktop.get(), nullptr);
  for (int a = 0; a < apps; ++a) {
    const Accessible app(atspi_accessible_get_child_at_index(desktop.get(), a, nullptr));
    if (!app || NameOf(app.get()) != application)
      continue;
    const int windows = atspi_accessible_get_child_count(app.get(), nullptr);
    for (int w = 0; w < windows; ++w) {
      const Accessible window(atspi_accessible_get_child_at_index(app.get(), w, nullptr));
      if (window && NameOf(window.get()) == title && HasState(window.get(), ATSPI_STATE_SHOWING)) {
        std::string out;
        Dump(window.get(), 0, out);
        return out;
      }
    }
  }
  return "";
}

}  // namespace

// A short-lived reader: what the accessibility library keeps until exit is no finding, and a
// leak report would turn its answer into a failure.
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: accessible_tree APPLICATION TITLE\n", stderr);
    return 2;
  }
  if (atspi_init() > 1)
    return 1;
  const std::string description = Describe(argv[1], argv[2]);
  std::fputs(description.c_str(), stdout);
  return description.empty() ? 1 : 0;
}
