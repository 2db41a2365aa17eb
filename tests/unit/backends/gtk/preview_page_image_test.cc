// The preview's pages are drawn by the PNG printer's drawing: at the printer's resolution,
// every page that the preview draws is, pixel for pixel, the image that png: prints of it.
#include "backends/gtk/preview_page_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "job/application.h"
#include "printers/printer_choice.h"
#include "tests/support/memory_file_io.h"
#include "tests/support/recording_notifier.h"

namespace lentar::testing {
namespace {

// Gives up one reference; cairo frees the surface when the last one goes, so an image can be
// shared with another owner.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The colour of every pixel of an RGB24 image, row by row, without the byte that it leaves
// unused.
std::vector<std::uint32_t> PixelsOf(cairo_surface_t* surface) {
  // Cairo must finish any pending drawing before the pixel memory is read directly.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = 0;
      // Rows lie stride bytes apart, which may be more than 4 times the width. With a stride of
      // 400, pixel 3 of row 2 starts at byte 2 * 400 + 12 = 812. The offset is widened before
      // multiplying, so that a large image does not overflow an int.
      std::memcpy(&pixel, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
      // The top byte has no defined value in this format; left in, it could make equal images
      // differ.
      pixels.push_back(pixel & 0xFFFFFF);
    }
  }
  return pixels;
}

// Shows the preview before printing: draws each page at the printer's resolution, keeps
// its image under the name that the PNG printer gives the page, then prints.
class PreviewImages final : public platform::PrinterDialog {
 public:
  explicit PreviewImages(std::map<std::string, Surface>& images) : images_(images) {}

  std::optional<platform::PrinterSelection> Execute(std::int32_t,
                                                    const platform::PreviewOffer&) override {
    return std::nullopt;
  }
  bool Preview(platform::ReportPreview& report) override {
    std::unique_ptr<backends::cairo::CairoCanvas> canvas;
    // The layout asks for its canvas through this callback, once it knows the resolution. The
    // canvas is owned outside the callback because the pages below are drawn with it after LayOut
    // has returned.
    const auto layout = report.LayOut(nullptr, [&](int dpi) -> platform::Canvas& {
      canvas = std::make_unique<backends::cairo::CairoCanvas>(dpi);
      return *canvas;
    });
    EXPECT_TRUE(layout);
    // A failed expectation does not stop the function, so the loop itself guards against a missing
    // layout.
    for (std::size_t page = 0; layout && page < layout->pages.size(); ++page) {
      const auto image = backends::gtk::DrawPreviewPage(report, *canvas, *layout, page, 1);
      EXPECT_TRUE(image);
      if (!image)
        return false;
      // The name must match the printer's file name exactly, as the test later opens the PNG file
      // by it. Page 1 of document 2 becomes job-2-1.png.
      const std::string name = "job-" + std::to_string(layout->pages[page].document) + "-" +
                               std::to_string(layout->pages[page].number) + ".png";
      // The extra reference keeps the surface alive after the page image goes at the end of this
      // turn.
      images_[name].reset(cairo_surface_reference(image->surface()));
    }
    return true;
  }

 private:
  // Belongs to the test, which reads it after the job has ended; it must outlive this dialog.
  std::map<std::string, Surface>& images_;
};

// One run of the job yields both sides: the dialog fills the map during the preview, and the PNG
// printer then writes its files. Both are compared by name.
TEST(PreviewPageImage, IsThePngPrintersImageOfThePage) {
  struct Case {
    const char* name;
    std::string spool;
    std::string dpi;
  };
  // Literals are split after an escape such as \x11 or \x0C where the next letter, A to D, would
  // be read as another hex digit.
  const Case cases[] = {
      {"text, rules, shades and underline",
       "VERMIO \x02tu\xA3\x02n\xD8 \x13pr\xA0\x83\xAD\x13\r\n\xDA\xC4\xC4\xC2\xC4\xBF\r\n"
       "\xB3\x11"
       "AB\x11\xB3\x05"
       "cd\x05\xB3\r\n\xC3\xC4\xC4\xC5\xC4\xB4\r\n\xB0\xB1\xB2\xDB\xDC\xDF\r\n",
       "150"},
      {"pages and documents, portrait and landscape",
       "A\r\n\x0C"
       "B\x18"
       "C\r\n\x0C\x17"
       "D\x17\r\n",
       "100"},
      {"a line beyond the printable area", std::string(120, 'W') + "\r\n", "72"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string directory = ::testing::TempDir() + "preview-png/";
    // Files left by the previous case or an earlier run would be counted as printed pages.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    const std::map<std::string, std::string> variables{{"LENTAR_PRINTER", "png:" + directory},
                                                       {"LENTAR_DPI", c.dpi}};
    // Answers from the map alone, so variables set in the real environment do not reach the
    // printer's choice through it.
    const printers::EnvironmentLookup lookup = [&](const char* name) -> std::optional<std::string> {
      const auto found = variables.find(name);
      return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
    // The spool is read from memory, while the PNG files go to a real directory.
    MemoryFileIo io;
    io.files["job.spl"] = c.spool;
    // The dialog made below holds a reference to this map, so it is declared before the
    // environment.
    std::map<std::string, Surface> previewed;
    job::JobEnvironment environment{
        .arguments = {"$", "job.spl"},
        .settings_directory = "",
        .io = io,
        .make_printer_dialog =
            [&](const std::string&) { return std::make_unique<PreviewImages>(previewed); },
        .make_printer =
            [&](const std::string& spool, const platform::PrinterSelection* chosen) {
              return printers::ChoosePrinter({lookup, {}, {}}, spool, chosen);
            },
        .preview_sheet =
            [&](const std::string& spool, const platform::PrinterSelection* chosen) {
              return printers::ChosenPrinterSheet({lookup, {}, {}}, spool, chosen);
            },
        .preview_always = [] { return true; },
    };
    RecordingNotifier notifier;
    ASSERT_EQ(job::RunAgent(environment, notifier, platform::EnglishOnly(), "lentar"), 0)
        << notifier.messages.front();
    // With no previewed pages the loop below would compare nothing and pass.
    ASSERT_FALSE(previewed.empty());
    std::vector<std::string> printed;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      printed.push_back(entry.path().filename().string());
    // Equal counts, together with opening a file for each previewed name, show that both sides
    // have the same pages.
    EXPECT_EQ(printed.size(), previewed.size());
    for (const auto& [name, image] : previewed) {
      SCOPED_TRACE(name);
      const Surface png(cairo_image_surface_create_from_png((directory + name).c_str()));
      // For a file that it cannot read, cairo returns a surface in an error state and not null, so
      // the status tells.
      ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
      // Sizes are compared first because PixelsOf returns a flat list: a 2 by 3 image and a 3 by 2
      // one could give equal lists.
      ASSERT_EQ(cairo_image_surface_get_width(png.get()),
                cairo_image_surface_get_width(image.get()));
      ASSERT_EQ(cairo_image_surface_get_height(png.get()),
                cairo_image_surface_get_height(image.get()));
      // A mismatch is reported as plain false, without listing the pixels.
      EXPECT_TRUE(PixelsOf(png.get()) == PixelsOf(image.get()));
    }
  }
}

}  // namespace
}  // namespace lentar::testing
