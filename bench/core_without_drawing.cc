// The agent's job with drawing switched off: the spool file read, its lines laid out and
// rendered as the PDF printer's are, onto a printer of the same paper whose canvas draws
// nothing. What the PDF printer's pages cost beyond it is what the benchmark compares.
//
//   lentar_core_without_drawing $ SPOOL_FILE
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/common/sheet_printer.h"
#include "backends/console/console_notifier.h"
#include "backends/console/headless_printer_dialog.h"
#include "job/application.h"
#include "system/system_file_io.h"

namespace {

using namespace lentar;

// Measures as the PDF printer's Courier New does: 0.6 em a character.
class NullCanvas final : public platform::Canvas {
 public:
  explicit NullCanvas(int dpi) : dpi_(dpi) {}
  void SetPointFont(std::string_view, int points) override { em_ = points * dpi_ / 72; }
  void SetFont(const platform::LogFont&) override {}
  void ReleaseFont() override {}
  int FontPixelsPerInch() const override { return dpi_; }
  int TextWidth(std::string_view text) const override {
    return static_cast<int>(text.size()) * em_ * 6 / 10;
  }
  void TextOut(std::int32_t, std::int32_t, std::uint8_t) override {}
  void MoveTo(std::int32_t, std::int32_t) override {}
  void LineTo(std::int32_t, std::int32_t) override {}
  void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void SetPenColour(platform::Colour) override {}
  void SetPenWidth(std::int32_t) override {}
  void SetBrushColour(platform::Colour) override {}
  void SetBrushStyle(platform::BrushStyle) override {}

 private:
  int dpi_;
  int em_ = 0;
};

// The PDF printer's paper, margins and resolution by default (A4, 18 points, 600 dpi), its
// documents and pages kept as states only.
class NullPrinter final : public backends::common::SheetPrinter {
 public:
  NullPrinter()
      : SheetPrinter(platform::PageSetup{
            .left_points = 18, .top_points = 18, .right_points = 18, .bottom_points = 18}),
        canvas_(setup().dpi) {}
  void BeginDoc() override { document().Begin(); }
  void EndDoc() override { document().End(); }
  void NewPage() override { document().RequirePrinting(); }
  platform::Canvas& GetCanvas() override { return canvas_; }

 private:
  NullCanvas canvas_;
};

}  // namespace

int main(int argc, char** argv) {
  backends::console::ConsoleNotifier notifier;
  job::JobEnvironment environment{
      .arguments = std::vector<std::string>(argv + 1, argv + argc),
      .settings_directory = "",
      .io = system::SystemFileIo(),
      .make_printer_dialog = [](const std::string&) -> std::unique_ptr<platform::PrinterDialog> {
        return std::make_unique<backends::console::HeadlessPrinterDialog>();
      },
      .make_printer =
          [](const std::string&, const platform::PrinterSelection*) {
            return std::unique_ptr<platform::Printer>(std::make_unique<NullPrinter>());
          },
  };
  return job::RunAgent(environment, notifier, platform::NoTranslations(), "lentar");
}
