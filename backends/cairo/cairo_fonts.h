// Printer fonts for the cairo back ends: faces found through fontconfig, sized in printer
// pixels, and the code page 1250 characters they print.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "backends/common/font_request.h"
#include "platform/printer.h"

namespace lentar::backends::cairo {

// A font at its size, with what drawing one-byte characters in it needs, looked up once.
struct CairoFont {
  cairo_scaled_font_t* scaled = nullptr;  // owned by CairoFonts
  double ascent = 0;                      // pixels from the top of the cell to the baseline
  bool underline = false;
  double underline_offset = 0;  // pixels from the baseline down to the underline's middle
  double underline_thickness = 0;
  std::array<unsigned long, 256> glyphs{};  // glyph of each code page 1250 byte

  // The advance of the glyph of `code` in pixels, measured on first use: measuring all of a
  // font's glyphs would cost more than a short job's drawing.
  double Advance(std::uint8_t code) const;

 private:
  mutable std::array<double, 256> advances_ = UnknownAdvances();
  static constexpr std::array<double, 256> UnknownAdvances() {
    std::array<double, 256> unknown{};
    unknown.fill(-1);
    return unknown;
  }
};

// Every font is made once per description and kept for the life of the object; every face
// is matched and loaded once per family, weight and slant.
class CairoFonts {
 public:
  CairoFonts();
  ~CairoFonts();
  CairoFonts(const CairoFonts&) = delete;
  CairoFonts& operator=(const CairoFonts&) = delete;

  // The font of a logical font description: an em of -lfHeight pixels, stretched so that a
  // character advances -lfWidth pixels. Null when no face can be found for it.
  const CairoFont* FromLogFont(const platform::LogFont& font);
  // `face` at `points` points, at `dpi` pixels per inch. Null when no face can be found.
  const CairoFont* FromPoints(std::string_view face, int points, int dpi);

 private:
  cairo_font_face_t* Face(const common::FaceRequest& key);
  const CairoFont* Make(const common::FontRequest& key);

  cairo_font_options_t* options_;
  std::map<common::FaceRequest, cairo_font_face_t*> faces_;
  std::map<common::FontRequest, std::unique_ptr<CairoFont>> fonts_;
};

}  // namespace lentar::backends::cairo
