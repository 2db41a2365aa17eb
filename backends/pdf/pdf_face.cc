/*
 * Builds a face from its metrics, taken from the cache if it knows the file under its present
 * stamp, and otherwise read from the file and put into the cache. The constructor scales the
 * advances to thousandths of an em, while the ascender, the underline and the like stay in font
 * units.
 */
#include "backends/pdf/pdf_face.h"

namespace lentar::backends::pdf {

std::unique_ptr<PdfFace> PdfFace::Load(const FaceLocation& location, FaceCache& cache) {
  const std::optional<FileStamp> stamp = StampOf(location.file);
  if (!stamp)
    return nullptr;
  if (const std::optional<FaceMetrics> known = cache.Find(location.file, location.index, *stamp))
    return std::make_unique<PdfFace>(location, *stamp, *known);
  const std::optional<FaceFile> file = FaceFile::Open(location.file);
  if (!file)
    return nullptr;
  const std::optional<FaceMetrics> metrics = ReadFaceMetrics(file->data(), location.index);
  if (!metrics)
    return nullptr;
  // Kept under the stamp of the opened file, not the first one: the file may have been replaced in
  // between.
  cache.Keep(location.file, location.index, file->stamp(), *metrics);
  return std::make_unique<PdfFace>(location, file->stamp(), *metrics);
}

PdfFace::PdfFace(const FaceLocation& location, const FileStamp& stamp, const FaceMetrics& metrics)
    : location_(location),
      stamp_(stamp),
      postscript_name_(metrics.postscript_name),
      italic_(metrics.italic || location.slant != 0),
      units_per_em_(metrics.units_per_em),
      ascender_(metrics.ascender),
      descender_(metrics.descender),
      cap_height_(metrics.cap_height),
      italic_angle_(metrics.italic_angle / 65536.0),
      underline_position_(metrics.underline_position),
      underline_thickness_(metrics.underline_thickness),
      glyphs_(metrics.glyphs) {
  for (std::size_t i = 0; i < bounding_box_.size(); ++i)
    bounding_box_[i] = metrics.bounding_box[i];
  // With 2048 units per em an advance of 1229 becomes about 600.1, which PdfWidth rounds to 600.
  const double per_unit = 1000.0 / units_per_em_;
  for (std::size_t code = 0; code < widths_.size(); ++code)
    widths_[code] = static_cast<double>(metrics.advances[code]) * per_unit;
}

}  // namespace lentar::backends::pdf
