// What the PDF printer takes of a face's file, in the face's own units: its name, its
// metrics, and the glyph and advance of every character of code page 1250. Read with
// FreeType, and kept in the face cache, so that a job whose faces are known does not read
// them again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lentar::backends::pdf {

struct FaceMetrics {
  std::string postscript_name;  // as a PDF name may hold it
  bool italic = false;          // the face's own style
  int units_per_em = 1000;
  int ascender = 0;
  int descender = 0;  // negative
  // The middle of the underline below the baseline, and its thickness.
  int underline_position = 0;
  int underline_thickness = 0;
  int cap_height = 0;             // the ascender where the face gives none
  std::int32_t italic_angle = 0;  // degrees in 16.16 fixed point
  std::array<int, 4> bounding_box{};
  // Of every code page 1250 character: its glyph (0, the missing glyph, for none) and that
  // glyph's advance.
  std::array<std::uint16_t, 256> glyphs{};
  std::array<std::int32_t, 256> advances{};

  friend bool operator==(const FaceMetrics&, const FaceMetrics&) = default;
};

// The metrics of the face `index` of the font file `data`; nullopt when it is no scalable
// TrueType face (the PDF embeds TrueType outlines only), or FreeType cannot be loaded.
std::optional<FaceMetrics> ReadFaceMetrics(std::string_view data, int index);

}  // namespace lentar::backends::pdf
