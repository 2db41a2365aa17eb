#include "render/pixel_math.h"
#include "render/renderer.h"

namespace lentar::render {

void Renderer::ApplyControlCode(std::uint8_t code) {
  auto& s = print_state_;
  switch (code) {
    case 1:
      ToggleWidthFactor(s.WidthFactor1, 0.833f);
      return RebuildFont();
    case 2:
      s.BoldFlag2 = !s.BoldFlag2;
      RebuildFont();
      return ApplyPenWidthRule(s.BoldFlag2);
    case 4:
      s.BoldFlag4 = !s.BoldFlag4;
      RebuildFont();
      return ApplyPenWidthRule(s.BoldFlag4);
    case 5:
      ToggleWidthFactor(s.WidthFactor5, 0.588f);
      return RebuildFont();
    case 12:
      return StartNewPage();
    case 17:
      ToggleWidthFactor(s.WidthFactor17, 2.0f);
      return RebuildFont();
    case 19:
      s.UnderlineFlag = !s.UnderlineFlag;
      return RebuildFont();
    case 20:
      s.ShortLineFlag = !s.ShortLineFlag;
      s.LineHeight = s.ShortLineFlag ? ShortLineHeight() : s.BaseLineHeight;
      return RebuildFont();
    case 22:
      // Code 22 sets the height from its own factor alone, whatever code 20 did.
      if (s.WidthFactor22 == 1.0f) {
        s.WidthFactor22 = 0.42f;
        s.LineHeight = ShortLineHeight();
      } else {
        s.WidthFactor22 = 1.0f;
        s.LineHeight = s.BaseLineHeight;
      }
      return RebuildFont();
    case 23:
      s.ItalicFlag = !s.ItalicFlag;
      return RebuildFont();
    case 24:
      s.LandscapeFlag = !s.LandscapeFlag;
      return SwitchDocument();
    default:
      return;  // every other control byte is accepted and does nothing
  }
}

void Renderer::ToggleWidthFactor(float& factor, float value) {
  factor = factor == 1.0f ? value : 1.0f;
}

void Renderer::ApplyPenWidthRule(bool flag) {
  // Only the flag of the code just applied counts, not the other bold flag.
  const std::int32_t n = 1 + (flag ? 1 : 0) + (settings_.HeavyPrint ? 1 : 0);
  canvas_.SetPenWidth(print_state_.PenUnit * n);
}

std::int32_t Renderer::ShortLineHeight() const {
  return RoundPixels(static_cast<Real>(print_state_.BaseLineHeight) * 0.75L);
}

void Renderer::SwitchDocument() {
  // The new document carries on with the metrics, attributes, font and cursor of the old.
  if (printer_.Printing())
    printer_.EndDoc();
  printer_.SetOrientation(print_state_.LandscapeFlag ? platform::Orientation::kLandscape
                                                     : platform::Orientation::kPortrait);
  if (!at_end_of_file_())
    printer_.BeginDoc();
}

}  // namespace lentar::render
