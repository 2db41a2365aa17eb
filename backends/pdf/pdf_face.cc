#include "backends/pdf/pdf_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <string_view>

#include "backends/common/cp1250_unicode.h"

namespace lentar::backends::pdf {
namespace {

struct Library {
  Library() {
    if (FT_Init_FreeType(&library) != 0)
      library = nullptr;
  }
  ~Library() {
    if (library != nullptr)
      FT_Done_FreeType(library);
  }
  FT_Library library = nullptr;
};

bool HasTable(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

struct Face {
  ~Face() {
    if (face != nullptr)
      FT_Done_Face(face);
  }
  FT_Face face = nullptr;
};

}  // namespace

std::unique_ptr<PdfFace> PdfFace::Load(const FaceLocation& location) {
  Library library;
  Face face;
  if (library.library == nullptr ||
      FT_New_Face(library.library, location.file.c_str(), location.index, &face.face) != 0 ||
      !FT_IS_SCALABLE(face.face) || !FT_IS_SFNT(face.face) || face.face->units_per_EM == 0 ||
      !HasTable(face.face, TTAG_glyf)) {
    return nullptr;  // the PDF embeds TrueType outlines only
  }
  FT_Face ft = face.face;
  auto result = std::make_unique<PdfFace>();
  result->location_ = location;
  const char* name = FT_Get_Postscript_Name(ft);
  result->postscript_name_ = name != nullptr ? name : "Font";
  for (char& c : result->postscript_name_) {
    // A PDF name without delimiters, blanks or bytes that would need escaping.
    if (c <= ' ' || c > '~' || std::string_view("()<>[]{}/%#").find(c) != std::string_view::npos)
      c = '-';
  }
  result->italic_ = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0 || location.slant != 0;
  result->units_per_em_ = ft->units_per_EM;
  result->ascender_ = ft->ascender;
  result->descender_ = ft->descender;
  result->underline_position_ = ft->underline_position;
  result->underline_thickness_ = ft->underline_thickness;
  result->bounding_box_ = {static_cast<double>(ft->bbox.xMin), static_cast<double>(ft->bbox.yMin),
                           static_cast<double>(ft->bbox.xMax), static_cast<double>(ft->bbox.yMax)};
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  result->cap_height_ = os2 != nullptr && os2->version >= 2 && os2->sCapHeight > 0
                            ? os2->sCapHeight
                            : result->ascender_;
  if (const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST)))
    result->italic_angle_ = static_cast<double>(post->italicAngle) / 65536;  // 16.16 fixed
  const double per_unit = 1000.0 / ft->units_per_EM;
  for (std::size_t code = 0; code < result->glyphs_.size(); ++code) {
    const FT_UInt glyph =
        FT_Get_Char_Index(ft, common::UnicodeOfCp1250(static_cast<std::uint8_t>(code)));
    FT_Fixed advance = 0;
    if (glyph > 0xFFFF || FT_Get_Advance(ft, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
      continue;
    result->glyphs_[code] = static_cast<std::uint16_t>(glyph);
    result->widths_[code] = static_cast<double>(advance) * per_unit;
  }
  return result;
}

}  // namespace lentar::backends::pdf
