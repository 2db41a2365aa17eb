// The canvas of the printers that draw their own sheets (PDF, PNG): the choice of font among
// those their fonts make, and the page's lines and fills gathered for drawing at once.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "backends/common/canvas_state.h"
#include "backends/common/page_shapes.h"
#include "platform/printer.h"

namespace lentar::backends::common {

// `Fonts` makes the fonts: FromPoints(face, points, dpi) and FromLogFont(font) return a font
// that lives as long as `Fonts`, or null when none can be made; a font's Advance(code) is
// the advance of the character `code` in pixels.
template <typename Fonts>
class SheetCanvas : public StatefulCanvas {
 public:
  using Font = std::remove_cvref_t<decltype(*std::declval<Fonts&>().FromPoints("", 0, 0))>;

  void SetPointFont(std::string_view face, int points) final {
    default_font_ = fonts_.FromPoints(face, points, dpi_);
    font_ = default_font_;
  }
  // A font that cannot be made leaves the canvas printing in its default font.
  void SetFont(const platform::LogFont& font) final { font_ = fonts_.FromLogFont(font); }
  void ReleaseFont() final { font_ = nullptr; }
  int FontPixelsPerInch() const final { return dpi_; }
  int TextWidth(std::string_view text) const final {
    const Font* font = CurrentFont();
    if (font == nullptr)
      return 0;
    double width = 0;
    for (const char c : text)
      width += font->Advance(static_cast<std::uint8_t>(c));
    return static_cast<int>(std::nearbyint(width));
  }
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) final {
    RequirePage();
    shapes_.AddRectangle(state(), x1, y1, x2, y2);
  }

 protected:
  // `fonts` are the arguments that make the fonts.
  template <typename... FontsArguments>
  explicit SheetCanvas(int dpi, FontsArguments&&... fonts)
      : dpi_(dpi), fonts_(std::forward<FontsArguments>(fonts)...) {}

  // Throws PrinterError unless a page is being drawn.
  virtual void RequirePage() const = 0;
  // The font to print text in: the current one, else the default. PrinterError when the
  // canvas has neither.
  const Font& TextFont() const {
    const Font* font = CurrentFont();
    if (font == nullptr)
      throw platform::PrinterError(kNoFont);
    return *font;
  }
  // Why no text can be printed.
  static constexpr char kNoFont[] = "no font is installed that could print the text";
  int dpi() const { return dpi_; }
  Fonts& fonts() { return fonts_; }
  PageShapes& shapes() { return shapes_; }

 private:
  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) final {
    RequirePage();
    shapes_.AddLine(state(), x1, y1, x2, y2);
  }
  const Font* CurrentFont() const { return font_ != nullptr ? font_ : default_font_; }

  int dpi_;
  Fonts fonts_;
  const Font* font_ = nullptr;
  const Font* default_font_ = nullptr;
  PageShapes shapes_;
};

}  // namespace lentar::backends::common
