// Pages as grey images, for the tests that look at what was drawn: PDF pages rendered by
// poppler, PNG previews read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lentar::testing {

// 0 black to 255 white.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  // The index in `pixels` of the pixel (x, y), and the number of pixels.
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(std::ptrdiff_t{y} * width + x);
  }
  std::size_t Size() const { return Index(0, height); }
  int At(int x, int y) const { return pixels[Index(x, y)]; }
  // Mean darkness, 0 white to 1 black, over x0 <= x < x1, y0 <= y < y1.
  double Darkness(int x0, int y0, int x1, int y1) const;
};

// Page `page` of the PDF at `pdf` rendered at `dpi` by pdftoppm.
GreyImage RenderPdfPage(const std::string& pdf, int dpi, int page = 1);
// The PNG image at `png` in grey.
GreyImage ReadPng(const std::string& png);

}  // namespace lentar::testing
