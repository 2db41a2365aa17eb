// A face of the PDF printer's fonts: the metrics of its file, the glyphs of the code page's
// characters, and which of them the current document prints.
#pragma once

#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "backends/pdf/face_cache.h"
#include "backends/pdf/face_file.h"
#include "backends/pdf/face_location.h"
#include "backends/pdf/face_metrics.h"

namespace lentar::backends::pdf {

class PdfFace {
 public:
  // The face at `location`, from `cache` when it holds the face's file as it is, else read
  // (and then kept in `cache`); null when its file is no regular file or no face the PDF
  // can embed.
  static std::unique_ptr<PdfFace> Load(const FaceLocation& location, FaceCache& cache);
  PdfFace(const FaceLocation& location, const FileStamp& stamp, const FaceMetrics& metrics);

  const FaceLocation& location() const { return location_; }
  // The version of the face's file it was read from.
  const FileStamp& stamp() const { return stamp_; }
  const std::string& postscript_name() const { return postscript_name_; }
  bool italic() const { return italic_; }
  int units_per_em() const { return units_per_em_; }
  // In font units; the descender is negative.
  double ascender() const { return ascender_; }
  double descender() const { return descender_; }
  double cap_height() const { return cap_height_; }
  double italic_angle() const { return italic_angle_; }
  // The middle of the underline below the baseline, and its thickness.
  double underline_position() const { return underline_position_; }
  double underline_thickness() const { return underline_thickness_; }
  const std::array<double, 4>& bounding_box() const { return bounding_box_; }

  // The glyph of the code page 1250 character `code`; 0 (the missing glyph) for none.
  std::uint16_t Glyph(std::uint8_t code) const { return glyphs_[code]; }
  // The advance of the glyph of `code` in thousandths of an em.
  double Width(std::uint8_t code) const { return widths_[code]; }
  // The same rounded to a whole number, as the PDF gives it: viewers take the default
  // width of a font as a whole number only.
  int PdfWidth(std::uint8_t code) const { return static_cast<int>(std::lround(widths_[code])); }

  // The current document prints `code` in this face.
  void Use(std::uint8_t code) { used_[code] = true; }
  const std::bitset<256>& used() const { return used_; }
  // The font's object in the current document, 0 while it has none, and the name by which
  // its pages print in it.
  int object() const { return object_; }
  const std::string& resource() const { return resource_; }
  void set_object(int object, std::string resource) {
    object_ = object;
    resource_ = std::move(resource);
  }
  // A document begins: nothing is used.
  void Forget() {
    used_.reset();
    object_ = 0;
  }

 private:
  FaceLocation location_;
  FileStamp stamp_;
  std::string postscript_name_;
  bool italic_ = false;
  int units_per_em_ = 1000;
  double ascender_ = 0;
  double descender_ = 0;
  double cap_height_ = 0;
  double italic_angle_ = 0;
  double underline_position_ = 0;
  double underline_thickness_ = 0;
  std::array<double, 4> bounding_box_{};
  std::array<std::uint16_t, 256> glyphs_{};
  std::array<double, 256> widths_{};
  std::bitset<256> used_;
  int object_ = 0;
  std::string resource_;
};

}  // namespace lentar::backends::pdf
