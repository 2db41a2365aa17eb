#include "backends/cairo/cairo_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace lentar::platform {
namespace {

constexpr int kBoldWeight = 700;

// Code page 1250, bytes 128 to 255.
constexpr std::array<char16_t, 128> kCp1250High = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  //
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  //
};

std::string FaceName(const std::array<char, 32>& name) {
  return std::string(name.data(), strnlen(name.data(), name.size()));
}

}  // namespace

char32_t UnicodeOfCp1250(std::uint8_t code) {
  return code < 128 ? code : kCp1250High[code - 128];
}

double CairoFont::Advance(std::uint8_t code) const {
  double& advance = advances_[code];
  if (advance < 0) {
    cairo_glyph_t glyph{glyphs[code], 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaled, &glyph, 1, &extents);
    advance = extents.x_advance;
  }
  return advance;
}

CairoFonts::CairoFonts() : options_(cairo_font_options_create()) {
  // Unhinted metrics keep the advances exact, so that a line of text fills its cells.
  cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
}

CairoFonts::~CairoFonts() {
  for (auto& [key, font] : fonts_) {
    if (font)
      cairo_scaled_font_destroy(font->scaled);
  }
  for (auto& [key, face] : faces_) {
    if (face != nullptr)
      cairo_font_face_destroy(face);
  }
  cairo_font_options_destroy(options_);
}

cairo_font_face_t* CairoFonts::Face(const FaceKey& key) {
  const auto found = faces_.find(key);
  if (found != faces_.end())
    return found->second;
  const auto& [family, weight, italic] = key;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  cairo_font_face_t* face = nullptr;
  if (match != nullptr) {
    // A bold request is never printed lighter than bold: a family without a bold face
    // gets its regular face emboldened.
    int matched_weight = 0;
    if (weight >= kBoldWeight &&
        FcPatternGetInteger(match, FC_WEIGHT, 0, &matched_weight) == FcResultMatch &&
        matched_weight < FC_WEIGHT_BOLD) {
      FcPatternDel(match, FC_EMBOLDEN);
      FcPatternAddBool(match, FC_EMBOLDEN, FcTrue);
    }
    face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(face);
      face = nullptr;
    }
  }
  faces_.emplace(key, face);
  return face;
}

const CairoFont* CairoFonts::Make(const FontKey& key) {
  const auto found = fonts_.find(key);
  if (found != fonts_.end())
    return found->second.get();
  const auto& [face_key, em, advance, underline] = key;
  cairo_font_face_t* face = Face(face_key);
  std::unique_ptr<CairoFont> font;
  if (face != nullptr && em > 0) {
    cairo_matrix_t matrix;
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_matrix_init_scale(&matrix, em, em);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &matrix, &identity, options_);
    if (advance > 0 && cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS) {
      // Stretch the face horizontally so that its characters advance by `advance`.
      cairo_text_extents_t extents;
      cairo_scaled_font_text_extents(scaled, "M", &extents);
      if (extents.x_advance > 0) {
        cairo_matrix_init_scale(&matrix, em * advance / extents.x_advance, em);
        cairo_scaled_font_destroy(scaled);
        scaled = cairo_scaled_font_create(face, &matrix, &identity, options_);
      }
    }
    FT_Face ft = cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS
                     ? cairo_ft_scaled_font_lock_face(scaled)
                     : nullptr;
    if (ft != nullptr) {
      font = std::make_unique<CairoFont>();
      font->scaled = scaled;
      cairo_font_extents_t extents;
      cairo_scaled_font_extents(scaled, &extents);
      font->ascent = extents.ascent;
      font->underline = underline;
      const double per_unit = em / ft->units_per_EM;
      font->underline_offset = -ft->underline_position * per_unit;
      font->underline_thickness = std::max(1.0, ft->underline_thickness * per_unit);
      for (int code = 0; code < 256; ++code) {
        font->glyphs[code] =
            FT_Get_Char_Index(ft, UnicodeOfCp1250(static_cast<std::uint8_t>(code)));
      }
      cairo_ft_scaled_font_unlock_face(scaled);
    } else {
      cairo_scaled_font_destroy(scaled);
    }
  }
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

const CairoFont* CairoFonts::FromLogFont(const LogFont& font) {
  const FaceKey face{FaceName(font.lfFaceName), font.lfWeight, font.lfItalic != 0};
  return Make({face, std::abs(font.lfHeight), std::abs(font.lfWidth), font.lfUnderline != 0});
}

const CairoFont* CairoFonts::FromPoints(std::string_view face, int points, int dpi) {
  return Make({{std::string(face), 400, false}, points * double{1.0} * dpi / 72, 0.0, false});
}

}  // namespace lentar::platform
