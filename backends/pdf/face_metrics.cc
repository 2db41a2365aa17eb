/*
 * Opens one face of a font file held in memory, refuses it unless it can be embedded, and copies
 * its numbers out. The two owner classes free the FreeType objects on each way out, so the
 * returned metrics hold nothing of FreeType's or of the input bytes. The values are in font units,
 * since no size is ever set on the face.
 */
#include "backends/pdf/face_metrics.h"

#include "backends/common/cp1250_unicode.h"
#include "backends/pdf/freetype_library.h"

namespace lentar::backends::pdf {
namespace {

class Library {
 public:
  explicit Library(const FreetypeFunctions& ft) : ft_(ft) {
    if (ft_.FT_Init_FreeType(&library_) != 0)
      library_ = nullptr;
  }
  ~Library() {
    if (library_ != nullptr)
      ft_.FT_Done_FreeType(library_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  FT_Library get() const { return library_; }

 private:
  const FreetypeFunctions& ft_;
  FT_Library library_ = nullptr;
};

class Face {
 public:
  explicit Face(const FreetypeFunctions& ft) : ft_(ft) {}
  ~Face() {
    if (face_ != nullptr)
      ft_.FT_Done_Face(face_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  FT_Face* out() { return &face_; }
  FT_Face get() const { return face_; }

 private:
  const FreetypeFunctions& ft_;
  FT_Face face_ = nullptr;
};

bool HasTable(const FreetypeFunctions& ft, FT_Face face, FT_ULong tag) {
  // With a zero length and no buffer, FreeType loads nothing and only reports the size of the
  // table.
  FT_ULong length = 0;
  return ft.FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

}  // namespace

std::optional<FaceMetrics> ReadFaceMetrics(std::string_view data, int index) {
  const FreetypeFunctions* library = Freetype();
  if (library == nullptr)
    return std::nullopt;
  const FreetypeFunctions& ft = *library;
  // The order of these two matters: the face is destroyed first. FT_Done_FreeType also frees the
  // faces still open in its library, so FT_Done_Face after it would touch freed memory.
  Library freetype(ft);
  Face face(ft);
  if (freetype.get() == nullptr ||
      ft.FT_New_Memory_Face(freetype.get(), reinterpret_cast<const FT_Byte*>(data.data()),
                            static_cast<FT_Long>(data.size()), index, face.out()) != 0) {
    return std::nullopt;
  }
  FT_Face f = face.get();
  if (!FT_IS_SCALABLE(f) || !FT_IS_SFNT(f) || f->units_per_EM == 0 || !HasTable(ft, f, TTAG_glyf))
    return std::nullopt;  // the PDF embeds TrueType outlines only
  FaceMetrics metrics;
  const char* name = ft.FT_Get_Postscript_Name(f);
  metrics.postscript_name = name != nullptr ? name : "Font";
  // "Foo Bar" becomes "Foo-Bar". Bytes above 127 are replaced whether char is signed (negative, so
  // below the blank) or unsigned (above the tilde).
  for (char& c : metrics.postscript_name) {
    // A PDF name without delimiters, blanks or bytes that would need escaping.
    if (c <= ' ' || c > '~' || std::string_view("()<>[]{}/%#").find(c) != std::string_view::npos)
      c = '-';
  }
  metrics.italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  metrics.units_per_em = f->units_per_EM;
  metrics.ascender = f->ascender;
  metrics.descender = f->descender;
  metrics.underline_position = f->underline_position;
  metrics.underline_thickness = f->underline_thickness;
  metrics.bounding_box = {static_cast<int>(f->bbox.xMin), static_cast<int>(f->bbox.yMin),
                          static_cast<int>(f->bbox.xMax), static_cast<int>(f->bbox.yMax)};
  // The OS/2 table has sCapHeight from its version 2 on; in an older one the field means nothing.
  const auto* os2 = static_cast<const TT_OS2*>(ft.FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  metrics.cap_height =
      os2 != nullptr && os2->version >= 2 && os2->sCapHeight > 0 ? os2->sCapHeight : f->ascender;
  // An angle of -12 degrees is -786432 here, -12 times 65536. Without a post table it stays 0.
  if (const auto* post = static_cast<const TT_Postscript*>(ft.FT_Get_Sfnt_Table(f, FT_SFNT_POST)))
    metrics.italic_angle = static_cast<std::int32_t>(post->italicAngle);
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    // A character the face lacks gives glyph 0, whose advance is then recorded. Where no advance
    // can be read, both entries stay 0.
    const FT_UInt glyph = ft.FT_Get_Char_Index(f, common::UnicodeOfCp1250(byte));
    FT_Fixed advance = 0;
    if (glyph > 0xFFFF || ft.FT_Get_Advance(f, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
      continue;
    metrics.glyphs[byte] = static_cast<std::uint16_t>(glyph);
    metrics.advances[byte] = static_cast<std::int32_t>(advance);
  }
  return metrics;
}

}  // namespace lentar::backends::pdf
