// The objects that embed a face in a PDF.
#pragma once

#include "backends/pdf/pdf_face.h"
#include "backends/pdf/pdf_file.h"

namespace lentar::backends::pdf {

// The pages print a glyph of an embedded face by its number, a code of two bytes.
inline constexpr int kGlyphCodeBytes = 2;

// Writes `face` as the font object face.object(): a Type 0 font of Identity-H codes (the
// glyph numbers) over a TrueType CID font that embeds the subset of the glyphs the document
// used, with their widths and a ToUnicode map from them to their characters.
void WriteFontObjects(PdfFile& file, const PdfFace& face);

}  // namespace lentar::backends::pdf
