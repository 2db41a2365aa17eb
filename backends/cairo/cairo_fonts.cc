/*
 * Turns font requests into scaled cairo fonts with the metrics and glyph numbers that drawing
 * needs. A request goes to Make, which takes the typeface from Face, scales it and fills in a
 * CairoFont; Face asks fontconfig for the closest match. Both keep their results in maps, null
 * results included, so a request that failed is not tried again. The pointers handed out stay
 * valid as long as the CairoFonts object.
 */
#include "backends/cairo/cairo_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "backends/common/cp1250_unicode.h"

namespace lentar::backends::cairo {

// A negative entry means not yet measured, so an advance of 0 is kept like any other. The call
// writes to the cache although it is const, so threads sharing a font would need a lock.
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
    // A null entry is a request that could not be met.
    if (font)
      cairo_scaled_font_destroy(font->scaled);
  }
  for (auto& [key, face] : faces_) {
    if (face != nullptr)
      cairo_font_face_destroy(face);
  }
  cairo_font_options_destroy(options_);
}

cairo_font_face_t* CairoFonts::Face(const common::FaceRequest& key) {
  const auto found = faces_.find(key);
  if (found != faces_.end())
    return found->second;
  const auto& [family, weight, italic] = key;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Fontconfig has its own weight scale: 700 in the request becomes 200 (FC_WEIGHT_BOLD) here.
  // That is why the request is compared with kBoldWeight below, but the matched weight with
  // FC_WEIGHT_BOLD.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to have been made on the pattern.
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
    if (weight >= common::kBoldWeight &&
        FcPatternGetInteger(match, FC_WEIGHT, 0, &matched_weight) == FcResultMatch &&
        matched_weight < FC_WEIGHT_BOLD) {
      // Adding appends to the values already there and the first one is read, so an earlier value
      // has to go first.
      FcPatternDel(match, FC_EMBOLDEN);
      FcPatternAddBool(match, FC_EMBOLDEN, FcTrue);
    }
    face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    // On failure cairo returns an error object, not null; it is turned into null here so that
    // callers need only one test.
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(face);
      face = nullptr;
    }
  }
  faces_.emplace(key, face);
  return face;
}

const CairoFont* CairoFonts::Make(const common::FontRequest& key) {
  const auto found = fonts_.find(key);
  if (found != fonts_.end())
    return found->second.get();
  const auto& [face_key, em, advance, underline] = key;
  cairo_font_face_t* face = Face(face_key);
  std::unique_ptr<CairoFont> font;
  // An em of 0 would give a scaling matrix that cannot be inverted, which cairo refuses.
  if (face != nullptr && em > 0) {
    cairo_matrix_t matrix;
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_matrix_init_scale(&matrix, em, em);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &matrix, &identity, options_);
    // An advance of 0 leaves the face at its natural width.
    if (advance > 0 && cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS) {
      // Stretch the face horizontally so that its characters advance by `advance`.
      cairo_text_extents_t extents;
      cairo_scaled_font_text_extents(scaled, "M", &extents);
      if (extents.x_advance > 0) {
        // With an em of 100, an M that advances 60 and a wanted advance of 50, the horizontal
        // scale becomes 100 * 50 / 60 = 83.3, while the height stays 100.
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
      // The face gives its underline in font units, with positions below the baseline negative. At
      // an em of 100 and 1000 units per em, a position of -100 becomes an offset of 10 pixels
      // down, and a thickness of 5 units, half a pixel, is raised to 1.
      const double per_unit = em / ft->units_per_EM;
      font->underline_offset = -ft->underline_position * per_unit;
      font->underline_thickness = std::max(1.0, ft->underline_thickness * per_unit);
      for (std::size_t code = 0; code < font->glyphs.size(); ++code) {
        // A character the face lacks gets glyph 0. The lookups need the FreeType face, so they
        // come before the unlock.
        font->glyphs[code] =
            FT_Get_Char_Index(ft, common::UnicodeOfCp1250(static_cast<std::uint8_t>(code)));
      }
      cairo_ft_scaled_font_unlock_face(scaled);
    } else {
      cairo_scaled_font_destroy(scaled);
    }
  }
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

const CairoFont* CairoFonts::FromLogFont(const platform::LogFont& font) {
  return Make(common::RequestOf(font));
}

const CairoFont* CairoFonts::FromPoints(std::string_view face, int points, int dpi) {
  return Make(common::RequestOf(face, points, dpi));
}

}  // namespace lentar::backends::cairo
