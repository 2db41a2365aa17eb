#include "modules/gtk_module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "backends/console/console_notifier.h"
#include "backends/console/headless_printer_dialog.h"

namespace lentar::platform {
namespace {

// Without the module (an agent moved without it), the messages stay on standard error and
// the printer setup dialog counts as cancelled.
TEST(GtkModule, WithoutTheModuleTheBackEndsForNoDisplayServe) {
  modules::GtkModule module({"/nonexistent/lentar_gtk.so", ""});
  backends::console::ConsoleNotifier console;
  backends::console::HeadlessPrinterDialog headless;
  modules::ModuleNotifier notifier(module, console);
  modules::ModulePrinterDialog dialog(module, headless, [] { return std::string("cap"); });
  ::testing::internal::CaptureStderr();
  notifier.ShowMessage("Lentar04", "Tisk zrušen.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Lentar04: Tisk zrušen.\n");
  EXPECT_EQ(dialog.Execute(), std::nullopt);
}

// With neither DISPLAY nor WAYLAND_DISPLAY set (or set empty), the module is not loaded to
// find that out: the message and the dialog are those for no display at once.
TEST(GtkModule, WithoutADisplayTheModuleIsNotLoaded) {
  const std::vector<std::string> places = modules::GtkModulePlaces("/nonexistent/lentar");
  const std::string& built = places.back();
  ASSERT_TRUE(std::filesystem::exists(built)) << built;
  ::unsetenv("DISPLAY");
  ::setenv("WAYLAND_DISPLAY", "", 1);
  modules::GtkModule module(places);
  backends::console::ConsoleNotifier console;
  backends::console::HeadlessPrinterDialog headless;
  modules::ModuleNotifier notifier(module, console);
  modules::ModulePrinterDialog dialog(module, headless, [] { return std::string("cap"); });
  ::testing::internal::CaptureStderr();
  notifier.ShowMessage("Application Error", "no font is installed that could print the text");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Application Error: no font is installed that could print the text\n");
  EXPECT_EQ(dialog.Execute(), std::nullopt);
  EXPECT_EQ(::dlopen(built.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
  ::unsetenv("WAYLAND_DISPLAY");
}

}  // namespace
}  // namespace lentar::platform
