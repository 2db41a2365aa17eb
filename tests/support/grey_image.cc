/*
 * Turns PDF pages and PNG files into rows of grey bytes without padding, and measures how dark a
 * region of them is.
 */
#include "tests/support/grey_image.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tests/support/command_output.h"

namespace lentar::testing {

double GreyImage::Darkness(int x0, int y0, int x1, int y1) const {
  double sum = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x)
      sum += 255 - At(x, y);
  }
  // Dividing by 255 per pixel scales the mean to 0 to 1: one black and one white pixel give 255 /
  // 510 = 0.5. The region must hold a pixel and lie inside the image, as At checks no bounds.
  return sum / (255.0 * (x1 - x0) * (y1 - y0));
}

GreyImage RenderPdfPage(const std::string& pdf, int dpi, int page) {
  const std::string number = std::to_string(page);
  const std::string pgm = CommandOutput("pdftoppm -gray -r " + std::to_string(dpi) + " -f " +
                                        number + " -l " + number + " " + ShellQuoted(pdf));
  GreyImage image;
  int max = 0;
  int header_length = 0;
  // %n is not counted in sscanf's result, hence 3. A maximum of 255 means one byte per pixel.
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &image.width, &image.height, &max,
                  &header_length) != 3 ||
      max != 255) {
    throw std::runtime_error("not a grey map");
  }
  // A single whitespace byte separates header and pixels: for "P5\n2 1\n255\n" header_length is 10
  // and the data starts at 11.
  const auto* data = reinterpret_cast<const std::uint8_t*>(pgm.data()) + header_length + 1;
  image.pixels.assign(data, data + image.Size());
  return image;
}

GreyImage ReadPng(const std::string& png) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
  // Cairo reports failure through the surface's status, not a null pointer, and the failed surface
  // is still released.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::runtime_error("cannot read " + png);
  }
  GreyImage image;
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  image.pixels.resize(image.Size());
  for (int y = 0; y < image.height; ++y) {
    // The stride is in bytes and may exceed the width's four bytes per pixel, so each row is
    // located by it.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t{y} * stride);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = row[x];
      // Luma of the RGB channels, as poppler's grey rendering weighs them.
      const double grey =
          0.299 * ((pixel >> 16) & 0xFF) + 0.587 * ((pixel >> 8) & 0xFF) + 0.114 * (pixel & 0xFF);
      image.pixels[image.Index(x, y)] = static_cast<std::uint8_t>(std::lround(grey));
    }
  }
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace lentar::testing
