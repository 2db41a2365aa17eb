// The text of a page for Wine's PostScript driver, gathered to be drawn at the page's end.
// The driver ignores a font's width, so each character is stretched to its cell by a world
// transform; it sets the font again at every change of the transform; and it keeps two
// downloaded faces at a time, sending a face and its glyphs anew each time a third one
// comes between. The text is therefore drawn one call a line and a font, font by font.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lentar::backends::win32 {

class GdiPageText {
 public:
  // The font of the characters added next: `font`, which must live until the next Draw,
  // at its own width, stretched horizontally by `stretch` to cells `advance` pixels wide.
  // Fonts of equal `identity` (the face the driver downloads for them) are drawn one after
  // another.
  void SetFont(HFONT font, std::string identity, double stretch, int advance);
  // The character whose cell begins at (x, y).
  void Add(std::int32_t x, std::int32_t y, wchar_t character);
  // Draws the text gathered on `dc`, whose font it changes, and forgets it.
  void Draw(HDC dc);

 private:
  // The characters of one font on one line, left to right: the cell of each begins at x.
  struct Run {
    HFONT font;
    std::string identity;
    double stretch;
    int advance;
    std::int32_t y;
    std::vector<std::int32_t> x;
    std::wstring text;
  };

  static void DrawRun(HDC dc, const Run& run);

  std::vector<Run> runs_;
  HFONT font_ = nullptr;
  std::string identity_;
  double stretch_ = 1;
  int advance_ = 0;
};

}  // namespace lentar::backends::win32
