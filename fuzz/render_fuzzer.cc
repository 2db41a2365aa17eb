// The code-page and glyph layer and the line output over any bytes: lines of every byte value
// are printed on a trace printer in memory as the job prints them. The renderer must never
// draw outside a document nor leave one half-ended.
#include <algorithm>
#include <span>
#include <string>

#include "fuzz/fuzz_target.h"
#include "render/code_page.h"
#include "render/pixel_math.h"
#include "render/renderer.h"
#include "tests/support/trace_capture.h"

namespace {

using lentar::fuzz::Require;

constexpr std::uint8_t kCr = 13;
constexpr std::size_t kMaxLine = 255;
// Settings, page offset and margins (2 bytes), resolution (3), page width and height (2 each).
constexpr std::size_t kConfigBytes = 9;
// The resolutions and the paper sides that the printers' options take.
constexpr int kMinDpi = 50;
constexpr int kMaxDpi = 100000;
constexpr int kMaxSideHundredthsOfAnInch = 20000;

unsigned BigEndian(const std::uint8_t* bytes, std::size_t count) {
  unsigned value = 0;
  for (std::size_t i = 0; i < count; ++i)
    value = value << 8 | bytes[i];
  return value;
}

// A page side of 0.01 to 200 inches from two bytes, in pixels at `dpi`, at least one.
std::int32_t SidePixels(const std::uint8_t* bytes, int dpi) {
  const auto hundredths =
      1 + static_cast<std::int64_t>(BigEndian(bytes, 2) % kMaxSideHundredthsOfAnInch);
  return static_cast<std::int32_t>(std::max<std::int64_t>(1, hundredths * dpi / 100));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    Require(data[i] <= 32 || lentar::render::TranslateByte(data[i]) != 0, "a printable byte");
  if (size < kConfigBytes)
    return 0;

  // Settings, page offset and device from the first bytes, then lines up to each CR: every
  // resolution and page that the printers' options take.
  lentar::settings::JobSettings settings;
  settings.HeavyPrint = (data[0] & 1) != 0;
  settings.ScalePercent = 50 + static_cast<float>(data[0] >> 1) * 100 / 127;
  settings.TopMargin = static_cast<float>(data[1] & 0x0F) * 0.66f;
  settings.LeftMargin = static_cast<float>(data[1] >> 4) * 0.66f;
  const int dpi = kMinDpi + static_cast<int>(BigEndian(data + 2, 3) % (kMaxDpi - kMinDpi + 1));
  const lentar::backends::trace::TraceDevice device{
      .dpi = dpi, .width = SidePixels(data + 5, dpi), .height = SidePixels(data + 7, dpi)};
  lentar::testing::TraceCapture capture(device);
  auto& printer = capture.printer();
  const std::span<const std::uint8_t> body(data + kConfigBytes, size - kConfigBytes);

  std::size_t line_start = 0;
  bool last_line = body.empty();
  lentar::render::RenderState render_state;
  lentar::render::Renderer renderer(settings, render_state, printer, [&] { return last_line; });
  render_state.PrintState.PageOffset = static_cast<std::int8_t>(data[1]) * 3;
  printer.BeginDoc();
  renderer.SetupPageMetrics();
  renderer.InitFontTemplate();
  renderer.RebuildFont();
  auto& state = render_state.PrintState;
  std::size_t begun = 0;
  std::size_t ended = 0;
  const auto tally = [&] {
    const auto documents = lentar::testing::CountDocuments(capture.Take());
    begun += documents.begun;
    ended += documents.ended;
  };
  while (line_start < body.size()) {
    const auto rest = body.subspan(line_start);
    const std::span<const std::uint8_t> whole(rest.begin(), std::ranges::find(rest, kCr));
    const auto line = whole.first(std::min(whole.size(), kMaxLine));
    line_start = std::min(line_start + whole.size() + 1, body.size());  // past the CR
    last_line = line_start >= body.size();
    state.CursorX = state.LeftMarginX;
    renderer.PrintLine(line);
    Require(state.LineHeight > 0, "a line has a height");
    state.CursorY = lentar::render::AddPixels(state.CursorY, state.LineHeight);
    if (printer.PageHeight() < std::int64_t{state.CursorY} + state.LineHeight && !last_line)
      renderer.StartNewPage();
    tally();
    Require(ended <= begun && begun <= ended + 1, "one document at a time");
  }
  if (printer.Printing())
    printer.EndDoc();
  printer.GetCanvas().ReleaseFont();
  tally();
  Require(begun == ended, "every document ended");
  return 0;
}
