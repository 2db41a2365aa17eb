#include "render/code_page.h"
#include "render/drawn_bytes.h"
#include "render/pixel_math.h"
#include "render/renderer.h"

namespace lentar::render {

namespace {
constexpr std::uint8_t kBlank = 32;
}  // namespace

void Renderer::PrintLine(std::span<const std::uint8_t> line) {
  auto& s = print_state_;
  for (const std::uint8_t byte : line) {
    s.CurrentByte = byte;
    if (byte < kBlank) {
      ApplyControlCode(byte);  // takes no cell
      continue;
    }
    if (byte == kBlank) {
      // Blanks are printed only under underline, so that the underline runs on through them.
      if (!s.UnderlineFlag)
        s.CurrentByte = 0;
    } else if (IsDrawnByte(byte)) {
      DrawGlyph(byte);
    } else {
      s.CurrentByte = TranslateByte(byte);
    }
    if (s.CurrentByte != 0) {
      EnsureDocument();
      canvas_.TextOut(s.CursorX, s.CursorY, s.CurrentByte);
    }
    s.CursorX = AddPixels(s.CursorX, s.CellWidth);
  }
}

}  // namespace lentar::render
