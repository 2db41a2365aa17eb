// preview_speed SPOOL: times the preview of the report SPOOL as the preview window shows it,
// on the PDF printer's sheet (A4 at 600 dpi): the layout, the first page drawn at the size of
// a window's page, paging on page by page, and pages far away; and what the pages would
// weigh if their drawing were recorded instead of read again.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/cairo/cairo_canvas.h"
#include "backends/common/paper_layout.h"
#include "backends/gtk/preview_page_image.h"
#include "job/job_preview.h"
#include "printers/printer_choice.h"
#include "system/system_file_io.h"

namespace {

using Clock = std::chrono::steady_clock;
using lentar::platform::Canvas;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long PeakKib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Counts what is drawn, to weigh a recording of it.
class CountingCanvas final : public Canvas {
 public:
  explicit CountingCanvas(Canvas& canvas) : canvas_(canvas) {}
  void SetPointFont(std::string_view face, int points) override {
    ++changes;
    canvas_.SetPointFont(face, points);
  }
  void SetFont(const lentar::platform::LogFont& font) override {
    ++changes;
    canvas_.SetFont(font);
  }
  void ReleaseFont() override { canvas_.ReleaseFont(); }
  int FontPixelsPerInch() const override { return canvas_.FontPixelsPerInch(); }
  int TextWidth(std::string_view text) const override { return canvas_.TextWidth(text); }
  void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override {
    ++drawn;
    canvas_.TextOut(x, y, code);
  }
  void MoveTo(std::int32_t x, std::int32_t y) override {
    ++changes;
    canvas_.MoveTo(x, y);
  }
  void LineTo(std::int32_t x, std::int32_t y) override {
    ++drawn;
    canvas_.LineTo(x, y);
  }
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
    ++drawn;
    canvas_.Rectangle(x1, y1, x2, y2);
  }
  void SetPenColour(lentar::platform::Colour colour) override {
    ++changes;
    canvas_.SetPenColour(colour);
  }
  void SetPenWidth(std::int32_t width) override {
    ++changes;
    canvas_.SetPenWidth(width);
  }
  void SetBrushColour(lentar::platform::Colour colour) override {
    ++changes;
    canvas_.SetBrushColour(colour);
  }
  void SetBrushStyle(lentar::platform::BrushStyle style) override {
    ++changes;
    canvas_.SetBrushStyle(style);
  }

  long drawn = 0;    // operations that put something on the page
  long changes = 0;  // operations that change the font, the pen, the brush or the position

 private:
  Canvas& canvas_;
};

struct Figures {
  double median = 0;
  double worst = 0;
};
Figures Summary(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lentar;
  if (argc != 2) {
    std::fputs("usage: preview_speed SPOOL\n", stderr);
    return 2;
  }
  const std::string spool = argv[1];
  const printers::EnvironmentLookup lookup = [](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "LENTAR_PRINTER")
      return "pdf:/tmp";
    return std::nullopt;
  };
  const settings::JobSettings settings;
  spool::SpoolFile file(system::SystemFileIo());
  job::JobPreview preview(settings, spool, file, 1, [&](const platform::PrinterSelection* chosen) {
    return printers::ChosenPrinterSheet({lookup, {}, {}}, spool, chosen);
  });
  // The page area of a window of 900 by 1000 pixels, fitting the whole page; and 100 % on a
  // screen of 96 pixels per inch.
  constexpr double kWindowWidth = 900 - 32;
  constexpr double kWindowHeight = 1000 - 32;
  const long peak_before = PeakKib();

  const auto start = Clock::now();
  std::unique_ptr<backends::cairo::CairoCanvas> cairo;
  const auto layout = preview.LayOut(nullptr, [&](int dpi) -> Canvas& {
    cairo = std::make_unique<backends::cairo::CairoCanvas>(dpi);
    return *cairo;
  });
  if (!layout) {
    preview.RethrowFailure();
    return 1;
  }
  const double laid_out = MillisecondsSince(start);
  const long peak_laid_out = PeakKib();
  const auto& setup = layout->sheet.setup;
  const double sheet_width = setup.width_points * setup.dpi / 72;
  const double sheet_height = setup.height_points * setup.dpi / 72;
  const double fit = std::min(kWindowWidth / sheet_width, kWindowHeight / sheet_height);
  const double actual_size = 96.0 / setup.dpi;
  const auto draw = [&](std::size_t page, double scale) {
    const auto began = Clock::now();
    if (!backends::gtk::DrawPreviewPage(preview, *cairo, *layout, page, scale))
      preview.RethrowFailure();
    return MillisecondsSince(began);
  };
  const double first = draw(0, fit);
  const std::size_t pages = layout->pages.size();
  std::printf("pages: %zu\n", pages);
  std::printf("layout: %.1f ms; first page at the window's size: %.1f ms; together %.1f ms\n",
              laid_out, first, MillisecondsSince(start));

  for (const auto& [name, scale] :
       {std::pair{"window's size (whole page)", fit}, std::pair{"100 %", actual_size},
        std::pair{"200 %", 2 * actual_size}}) {
    std::vector<double> times;
    for (std::size_t page = 1; page < std::min<std::size_t>(pages, 60); ++page)
      times.push_back(draw(page, scale));
    if (times.empty())
      break;
    const Figures paging = Summary(times);
    std::printf("paging on at %s: median %.1f ms, worst %.1f ms (%zu pages)\n", name, paging.median,
                paging.worst, times.size());
  }
  std::vector<double> far;
  for (const std::size_t page : {pages - 1, pages / 2, std::size_t{1}, pages - 2, std::size_t{0}})
    far.push_back(draw(std::min(page, pages - 1), fit));
  const Figures jumps = Summary(far);
  std::printf("jumping (End, the middle, Home...): median %.1f ms, worst %.1f ms\n", jumps.median,
              jumps.worst);

  // What a recording of every page's drawing would hold: a drawing operation takes 12 bytes
  // at the least (two coordinates and what it draws), a change of state 8.
  CountingCanvas counting(*cairo);
  long drawn = 0;
  long changes = 0;
  for (std::size_t page = 0; page < pages; ++page) {
    backends::cairo::SheetImage image(
        backends::common::LayOutPaper(setup, layout->pages[page].orientation), setup.dpi, fit);
    cairo->BeginPage(image.context());
    counting.drawn = counting.changes = 0;
    preview.DrawPage(page, counting);
    cairo->EndPage();
    drawn += counting.drawn;
    changes += counting.changes;
  }
  std::printf(
      "a recording of the drawing: %.0f operations a page, at least %.1f MiB for the "
      "report\n",
      static_cast<double>(drawn + changes) / static_cast<double>(pages),
      static_cast<double>(12 * drawn + 8 * changes) / (1024 * 1024));
  std::printf(
      "peak memory: %ld KiB before the layout, %ld KiB after it, %ld KiB at the end (the "
      "largest page image)\n",
      peak_before, peak_laid_out, PeakKib());
  return 0;
}
