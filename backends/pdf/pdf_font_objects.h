// The objects that embed a face in a PDF.
#pragma once

#include "backends/pdf/font_programs.h"
#include "backends/pdf/pdf_face.h"
#include "backends/pdf/pdf_file.h"

namespace lentar::backends::pdf {

// Writes `face` as the font object face.object(): a Type 0 font whose codes are the code
// page 1250 bytes that the pages print, one a cell, mapped by a CMap of the font's own to
// the glyphs of a TrueType CID font that embeds the subset of the glyphs the document used,
// with their widths and a ToUnicode map from the codes to their characters. The subset is
// made by `programs`, or taken from what it keeps.
void WriteFontObjects(PdfFile& file, const PdfFace& face, FontPrograms& programs);

}  // namespace lentar::backends::pdf
