#include "modules/gtk_module.h"

#include <gtest/gtest.h>

#include "backends/console/console_notifier.h"
#include "backends/console/headless_printer_dialog.h"

namespace lentar::platform {
namespace {

// Without the module (an agent moved without it), the messages stay on standard error, the
// printer setup dialog counts as cancelled and the job goes without its preview.
TEST(GtkModule, WithoutTheModuleTheBackEndsForNoDisplayServe) {
  modules::GtkModule module({"/nonexistent/lentar_gtk.so", ""});
  backends::console::ConsoleNotifier console;
  backends::console::HeadlessPrinterDialog headless;
  modules::ModuleNotifier notifier(module, console);
  // A report that is never to be laid out.
  class UnusedReport final : public ReportPreview {
    std::optional<PreviewLayout> LayOut(const PrinterSelection*, const CanvasFactory&) override {
      ADD_FAILURE() << "laid out";
      return std::nullopt;
    }
    bool DrawPage(std::size_t, Canvas&) override { return false; }
  } report;
  modules::ModulePrinterDialog dialog(module, headless, [] {
    return modules::PrinterDialogStart{"cap", "/home/user/PDF/job.pdf"};
  });
  ::testing::internal::CaptureStderr();
  notifier.ShowMessage("Lentar04", "Tisk zrušen.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Lentar04: Tisk zrušen.\n");
  EXPECT_EQ(dialog.Execute(1, {}), std::nullopt);
  EXPECT_TRUE(dialog.Preview(report));
}

}  // namespace
}  // namespace lentar::platform
