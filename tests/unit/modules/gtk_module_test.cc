#include "modules/gtk_module.h"

#include <gtest/gtest.h>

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
  modules::ModulePrinterDialog dialog(module, headless, [] {
    return modules::PrinterDialogStart{"cap", "/home/user/PDF/job.pdf"};
  });
  ::testing::internal::CaptureStderr();
  notifier.ShowMessage("Lentar04", "Tisk zrušen.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Lentar04: Tisk zrušen.\n");
  EXPECT_EQ(dialog.Execute(1), std::nullopt);
}

}  // namespace
}  // namespace lentar::platform
