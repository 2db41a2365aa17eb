/*
 * Turns font requests into sized fonts and gathers the faces a document prints in until they can
 * be embedded. Make finds a face through Face and keeps the sized result for later requests.
 * Within a document, ResourceName lists a face at its first use, and WriteUsed embeds the listed
 * faces once their glyphs are known; BeginDocument empties the list.
 */
#include "backends/pdf/pdf_fonts.h"

#include <algorithm>

#include "backends/pdf/pdf_font_objects.h"
#include "backends/pdf/pdf_number.h"

namespace lentar::backends::pdf {
namespace {

// Decimals of the horizontal scaling: a line of 250 cells is then off by less than a
// hundredth of a cell.
constexpr int kScalingDecimals = 4;

}  // namespace

// Members are initialised in declaration order, so cache_directory_ must stay declared before
// face_cache_ and programs_, which are built from it.
PdfFonts::PdfFonts(const std::string& cache_path)
    : cache_directory_(DirectoryOf(cache_path)),
      face_cache_(cache_directory_),
      programs_(cache_directory_),
      locator_(cache_path) {}

PdfFace* PdfFonts::Face(const common::FaceRequest& request) {
  const auto found = requested_.find(request);
  if (found != requested_.end())
    return found->second;
  PdfFace* face = nullptr;
  locator_.Locate(request, [&](const FaceLocation& location) {
    auto& loaded = faces_[location];
    if (!loaded)
      loaded = PdfFace::Load(location, face_cache_);
    face = loaded.get();
    return face != nullptr;
  });
  // A null is kept too, so a request that found nothing is not searched for again.
  requested_.emplace(request, face);
  return face;
}

const PdfFont* PdfFonts::Make(const common::FontRequest& request) {
  const auto found = fonts_.find(request);
  if (found != fonts_.end())
    return found->second.get();
  std::unique_ptr<PdfFont> font;
  PdfFace* face = request.em > 0 ? Face(request.face) : nullptr;
  if (face != nullptr) {
    font = std::make_unique<PdfFont>();
    font->face = face;
    font->size = request.em;
    const double m = face->Width('M') / 1000 * request.em;
    if (request.advance > 0 && m > 0)
      font->stretch = request.advance / m;
    // The PDF's advances are the face's rounded: the scaling makes up for the rounding.
    if (face->PdfWidth('M') > 0) {
      // With em 10, advance 6.6, width 600.4 and PDF width 600, stretch is 6.6 / 6.004 and this
      // gives 110: 600 / 1000 * 10 * 1.1 is 6.6 again.
      font->scaling = RoundedNumber(100 * font->stretch * face->Width('M') / face->PdfWidth('M'),
                                    kScalingDecimals);
    }
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<std::uint8_t>(code);
      font->advances[byte] = face->Width(byte) / 1000 * request.em * font->stretch;
      font->pdf_advances[byte] = face->PdfWidth(byte) / 1000.0 * request.em * font->scaling / 100;
    }
    const double per_unit = request.em / face->units_per_em();
    font->ascent = face->ascender() * per_unit;
    font->underline = request.underline;
    font->underline_offset = -face->underline_position() * per_unit;
    font->underline_thickness = std::max(1.0, face->underline_thickness() * per_unit);
  }
  return fonts_.emplace(request, std::move(font)).first->second.get();
}

void PdfFonts::BeginDocument() {
  for (PdfFace* face : used_)
    face->Forget();
  used_.clear();
}

const std::string& PdfFonts::ResourceName(PdfFace& face, PdfFile& file) {
  if (face.object() == 0) {
    // Listed before it is named, so the first face is F1. Its object number is only reserved here,
    // which lets pages refer to it before WriteUsed writes the object.
    used_.push_back(&face);
    std::string name = "F";
    name += std::to_string(used_.size());
    face.set_object(file.Reserve(), std::move(name));
  }
  return face.resource();
}

void PdfFonts::WriteUsed(PdfFile& file, PdfSyntax& resources) {
  for (PdfFace* face : used_) {
    WriteFontObjects(file, *face, programs_);
    resources.Name(face->resource()).Reference(face->object());
  }
}

}  // namespace lentar::backends::pdf
