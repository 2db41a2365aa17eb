#include "modules/gtk_module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "backends/console/console_notifier.h"
#include "backends/console/headless_printer_dialog.h"

namespace lentar::platform {
namespace {

// The module's message boxes and printer setup dialog, over the back ends for no display.
struct ModuleBackEnds {
  explicit ModuleBackEnds(const std::vector<std::string>& places) : module(places) {}

  modules::GtkModule module;
  backends::console::ConsoleNotifier console;
  backends::console::HeadlessPrinterDialog headless;
  modules::ModuleNotifier notifier{module, console};
  modules::ModulePrinterDialog dialog{
      module, headless, [] {
        return modules::PrinterDialogStart{"cap", "/home/user/PDF/job.pdf"};
      }};
};

// A report that is never to be laid out.
class UnusedReport final : public ReportPreview {
  std::optional<PreviewLayout> LayOut(const PrinterSelection*, const CanvasFactory&) override {
    ADD_FAILURE() << "laid out";
    return std::nullopt;
  }
  bool DrawPage(std::size_t, Canvas&) override { return false; }
};

// Without the module (an agent moved without it), the messages stay on standard error, the
// printer setup dialog counts as cancelled and the job goes without its preview.
TEST(GtkModule, WithoutTheModuleTheBackEndsForNoDisplayServe) {
  ModuleBackEnds ends({"/nonexistent/lentar_gtk.so", ""});
  ::testing::internal::CaptureStderr();
  ends.notifier.ShowMessage("Lentar04", "Tisk zrušen.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Lentar04: Tisk zrušen.\n");
  EXPECT_EQ(ends.dialog.Execute(1, {}), std::nullopt);
  UnusedReport report;
  EXPECT_TRUE(ends.dialog.Preview(report));
}

// With neither DISPLAY nor WAYLAND_DISPLAY set (or set empty), the module is not loaded to
// find that out: the message and the dialog are those for no display at once.
TEST(GtkModule, WithoutADisplayTheModuleIsNotLoaded) {
  const std::vector<std::string> places = modules::GtkModulePlaces("/nonexistent/lentar");
  const std::string& built = places.back();
  ASSERT_TRUE(std::filesystem::exists(built)) << built;
  ::unsetenv("DISPLAY");
  ::setenv("WAYLAND_DISPLAY", "", 1);
  ModuleBackEnds ends(places);
  ::testing::internal::CaptureStderr();
  ends.notifier.ShowMessage("Application Error", "no font is installed that could print the text");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Application Error: no font is installed that could print the text\n");
  EXPECT_EQ(ends.dialog.Execute(1, {}), std::nullopt);
  UnusedReport report;
  EXPECT_TRUE(ends.dialog.Preview(report));
  EXPECT_EQ(::dlopen(built.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
  ::unsetenv("WAYLAND_DISPLAY");
}

}  // namespace
}  // namespace lentar::platform
